-- Fiscal printer mark of documents.

ALTER TABLE KM_DOKH ADD FISK VARCHAR(1)
^
