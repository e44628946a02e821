-- Automatic saving to the dictionary.

insert into km_conf (id, vc1) values (660, "T")
^
