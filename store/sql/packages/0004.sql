-- Report column layouts "Wzorcowy".

--@param kolumny_kartoteki.txt
insert into km_druk (id, caption, klasa, kolumny) values (0, "Wzorcowy", "TAVORAPKARTOTEKF", :parametr)
^
--@param kolumny_rejestr_vat.txt
insert into km_druk (id, caption, klasa, kolumny) values (0, "Wzorcowy", "TAVORAPREJESTRFVATSPR", :parametr)
^
