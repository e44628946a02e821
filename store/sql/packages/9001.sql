-- Previous VAT rate of stock items.

ALTER TABLE KM_KART ADD ZMVAT INTEGER
^
