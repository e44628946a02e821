-- E-mail of customers.

ALTER TABLE KM_FIRM ADD E_MAIL VARCHAR(50)
^
