-- Standard document templates, found by name.

--@param faktura_vat.txt
update km_druk set tresc=:parametr where caption="Faktura VAT"
^
--@param korekta_faktury_v1.txt
update km_druk set tresc=:parametr where caption="Korekta faktury"
^
--@param rachunek.txt
update km_druk set tresc=:parametr where caption="Rachunek"
^
--@param korekta_rachunku.txt
update km_druk set tresc=:parametr where caption="Korekta rachunku"
^
