-- Reverse charge of items and VAT summary rows.

ALTER TABLE KM_DOKP ADD VATOO VARCHAR(1)
^
ALTER TABLE KM_DOKV ADD OO VARCHAR(1)
^
