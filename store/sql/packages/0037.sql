-- VAT rate "Stawka OO".

insert into km_svat (nazwa, stawka, activ, symbol, zw, np, fisk, oo) values ("Stawka OO", 0, "T", "-", "N", "N", "G", "T")
^
