-- Standard document templates.

--@param faktura_vat.txt
update km_druk set tresc=:parametr where id=1
^
--@param korekta_faktury_v1.txt
update km_druk set tresc=:parametr where id=3
^
--@param rachunek.txt
update km_druk set tresc=:parametr where id=4
^
--@param korekta_rachunku.txt
update km_druk set tresc=:parametr where id=5
^
