-- Excise register position of stock items.

ALTER TABLE KM_KART ADD PES VARCHAR(15)
^
