-- Input mask of configuration row 508.

insert into km_conf (id, vc) values (508, "!9999\/99\/999")
^
