-- Number suffix of documents; the header triggers are dropped until the number is widened.

ALTER TABLE KM_DOKH ADD SUFFIKS VARCHAR(5)
^
DROP TRIGGER KM_DOKHTRIGGERBI_00
^
DROP TRIGGER KM_DOKHTRIGGERBU_00
^
