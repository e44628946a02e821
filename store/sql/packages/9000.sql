-- Bank account of customers.

ALTER TABLE KM_FIRM ADD RACHUNEK VARCHAR(30)
^
