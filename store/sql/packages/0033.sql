-- Reverse charge of stock items.

ALTER TABLE KM_KART ADD VATOO VARCHAR(1)
^
