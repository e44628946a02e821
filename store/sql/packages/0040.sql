-- Customer kind: company or natural person.

ALTER TABLE KM_FIRM ADD RODZAJ VARCHAR(10)
^
