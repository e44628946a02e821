-- VAT rates.

insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka 0%", 0, "T", "0%", "N", "N", "D")
^
insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka 12%", 12, "T", "12%", "N", "N", "E")
^
insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka 22%", 22, "T", "22%", "N", "N", "A")
^
insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka 3%", 3, "T", "3%", "N", "N", "C")
^
insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka 7%", 7, "T", "7%", "N", "N", "B")
^
insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka NP", 0, "T", "NP", "N", "T", "G")
^
insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk) values ("Stawka ZW", 0, "T", "ZW", "T", "N", "G")
^
