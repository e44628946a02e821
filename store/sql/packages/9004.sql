-- Operator passwords are stored as hashes.

ALTER TABLE KM_UZYT ALTER COLUMN HASLO TYPE VARCHAR(128)
^
