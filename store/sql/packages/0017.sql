-- VAT summary rows are no longer keyed by rate and exemption.

ALTER TABLE KM_DOKV drop CONSTRAINT KM_DOKVPRIMARYKEY1
^
