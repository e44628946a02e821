-- A document definition in use cannot be deleted.

CREATE TRIGGER KM_DFDOTRIGGERBD_00 FOR KM_DFDO ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM KM_DOKH WHERE TYP = OLD.ID)) THEN
    EXCEPTION E_KM 'Usuniecie niemozliwe. Dokument jest uzywany';
END
^
