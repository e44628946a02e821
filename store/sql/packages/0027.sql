-- VAT rates: not subject to VAT and the fiscal printer letter.

ALTER TABLE KM_SVAT ADD NP VARCHAR(1)
^
ALTER TABLE KM_SVAT ADD FISK VARCHAR(1)
^
