-- Advance invoice and its correction, with their templates.
-- The templates take the two identifiers after the highest one; {maxid+1} and {maxid+2} are
-- filled in by the upgrade run.

--@param faktura_vat_zaliczkowa.txt
insert into km_druk (id, caption, klasa, tresc) values ({maxid+1}, "Faktura VAT zaliczkowa", "DOKUMENT", :parametr)
^
insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (0, "FZ", "Faktura VAT zaliczkowa", "RNVFM", {maxid+1})
^
--@param korekta_vat_zaliczkowa.txt
insert into km_druk (id, caption, klasa, tresc) values ({maxid+2}, "Korekta VAT zaliczkowa", "DOKUMENT", :parametr)
^
insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (0, "KZ", "Korekta VAT zaliczkowa", "RNVFMK", {maxid+2})
^
