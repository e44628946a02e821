-- Invoice correction template.

--@param korekta_faktury.txt
update km_druk set tresc=:parametr where caption="Korekta faktury"
^
