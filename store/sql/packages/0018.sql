-- Margin invoice and its correction, with their templates.
-- The templates take the two identifiers after the highest one; {maxid+1} and {maxid+2} are
-- filled in by the upgrade run.

--@param faktura_vat_marza.txt
insert into km_druk (id, caption, klasa, tresc) values ({maxid+1}, "Faktura VAT marża", "DOKUMENT", :parametr)
^
insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (0, "FM", "Faktura VAT marża", "RNVFM", {maxid+1})
^
--@param korekta_vat_marza.txt
insert into km_druk (id, caption, klasa, tresc) values ({maxid+2}, "Korekta VAT marża", "DOKUMENT", :parametr)
^
insert into km_dfdo (id, prefiks, nazwa, rodzaj, kmdruk_id) values (0, "KM", "Korekta VAT marża", "RNVFMK", {maxid+2})
^
