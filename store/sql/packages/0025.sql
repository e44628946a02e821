-- Hidden stock items.

ALTER TABLE KM_KART ADD UKRYJ VARCHAR(1)
^
