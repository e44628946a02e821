-- Currencies.

ALTER TABLE KM_KART ADD CENAZAKWAL VARCHAR(10)
^
ALTER TABLE KM_DOKH ADD WALUTA VARCHAR(10)
^
insert into km_slow (id, tag, typ, tekst) values (0, 7, "Waluta", "PLN")
^
insert into km_slow (id, tag, typ, tekst) values (0, 7, "Waluta", "EUR")
^
insert into km_slow (id, tag, typ, tekst) values (0, 7, "Waluta", "USD")
^
insert into km_slow (id, tag, typ, tekst) values (0, 7, "Waluta", "GBP")
^
insert into km_slow (id, tag, typ, tekst) values (0, 7, "Waluta", "CHF")
^
