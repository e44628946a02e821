-- Reverse charge of VAT rates.

ALTER TABLE KM_SVAT ADD OO VARCHAR(1)
^
