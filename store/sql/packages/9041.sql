-- No document number twice. A number is unique within its numbering sequence: its type and
-- period (the year, or the year and month with monthly numbering); suffixes share the sequence.
-- Each header keeps the period it was numbered in (OKRES_NUMERACJI, "2025" or "2025/03"), and a
-- unique index over type, period and number refuses a repeated number even while the other
-- document is not committed yet. Numbers are drawn under a lock on the type's definition row,
-- so a second workstation drawing a number of that type meanwhile gets a lock conflict (and
-- tries again) instead of counting past an uncommitted document. A document moved into another
-- period takes that period's next number.
--
-- Documents numbered before may already repeat a number (the same number in two months of a
-- year). They keep their numbers and number texts, which were issued; the first of them keeps
-- the number in the index and each later one gets its period marked with its id ("2025#123"),
-- so it stays out of the way of the index until it is renumbered or moved to another period.

ALTER TABLE KM_DOKH ADD OKRES_NUMERACJI VARCHAR(20)
^
-- The numbering period of a document of year RR and month MM under the numbering in force
-- (configuration 505: 2 is monthly, anything else yearly).
CREATE OR ALTER PROCEDURE P_KM_OKRESNUMERACJI (V_RR VARCHAR(10), V_MM VARCHAR(10))
RETURNS (V_OKRES VARCHAR(20))
AS
DECLARE VARIABLE VNUMERACJA INTEGER;
BEGIN
  SELECT VI FROM KM_CONF WHERE ID = 505 INTO :VNUMERACJA;
  IF (VNUMERACJA = 2) THEN
    V_OKRES = V_RR || '/' || V_MM;
  ELSE
    V_OKRES = V_RR;
  SUSPEND;
END
^
-- The next number of type V_TYP in the numbering period of year V_RR and month V_MM. Updating
-- the definition row (to its own value) locks it until the transaction ends, so no other
-- transaction draws a number of this type before the document numbered here is committed or
-- rolled back; a transaction that does not wait fails at once with "update conflicts with
-- concurrent update". (SELECT ... WITH LOCK in a procedure reports the same conflict as a
-- "read conflict" from its second run in a connection on.)
CREATE OR ALTER PROCEDURE P_KM_NASTEPNYNUMER (V_TYP INTEGER, V_RR VARCHAR(10), V_MM VARCHAR(10))
RETURNS (V_NR INTEGER)
AS
DECLARE VARIABLE VNUMERACJA INTEGER;
BEGIN
  UPDATE KM_DFDO SET PREFIKS = PREFIKS WHERE ID = :V_TYP;
  SELECT VI FROM KM_CONF WHERE ID = 505 INTO :VNUMERACJA;
  IF (VNUMERACJA = 2) THEN
    SELECT MAX(NR) FROM KM_DOKH WHERE (TYP = :V_TYP) AND (RR = :V_RR) AND (MM = :V_MM) INTO :V_NR;
  ELSE
    SELECT MAX(NR) FROM KM_DOKH WHERE (TYP = :V_TYP) AND (RR = :V_RR) INTO :V_NR;
  V_NR = COALESCE(V_NR, 0) + 1;
  SUSPEND;
END
^
CREATE OR ALTER TRIGGER KM_DOKHTRIGGERBI_00 FOR KM_DOKH ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE VRODZAJ VARCHAR(15);
DECLARE VARIABLE VPREFIKS VARCHAR(2);
DECLARE VARIABLE VUKLAD INTEGER;
DECLARE VARIABLE VNR INTEGER;
DECLARE VARIABLE VTEKST VARCHAR(6);
DECLARE VARIABLE VMIES INTEGER;
DECLARE VARIABLE VOKRES VARCHAR(20);
BEGIN
  IF (NEW.KMFIRM_ID = 0) THEN
    EXCEPTION E_KM 'Brak wybranego klienta';
  IF (NEW.TYP = 0) THEN
    EXCEPTION E_KM 'Brak wybranego dokumentu';
  IF ((NEW.ID IS NULL) OR (NEW.ID <= 0)) THEN
    NEW.ID = GEN_ID(GEN_KM_DOKHID, 1);
  SELECT RODZAJ, PREFIKS FROM KM_DFDO WHERE ID = NEW.TYP INTO :VRODZAJ, :VPREFIKS;
  VRODZAJ = COALESCE(VRODZAJ, '');
  SELECT VI FROM KM_CONF WHERE ID = 513 INTO :VUKLAD;
  IF (NEW.SUMAN IS NULL) THEN NEW.SUMAN = 0;
  IF (NEW.SUMAV IS NULL) THEN NEW.SUMAV = 0;
  IF (NEW.SUMAB IS NULL) THEN NEW.SUMAB = 0;
  IF (NEW.WINIEN IS NULL) THEN NEW.WINIEN = 0;
  IF (NEW.MA IS NULL) THEN NEW.MA = 0;
  IF (NEW.SALDO IS NULL) THEN NEW.SALDO = 0;
  IF (NEW.RABAT IS NULL) THEN NEW.RABAT = 0;
  IF (NEW.KOREKTA IS NULL) THEN NEW.KOREKTA = 0;
  IF (NEW.ROZL IS NULL) THEN NEW.ROZL = 'N';
  IF (NEW.ZAMKNIETY IS NULL) THEN NEW.ZAMKNIETY = 'N';
  IF (NEW.FORMAPL IS NULL) THEN NEW.FORMAPL = '';
  IF (NEW.ODBIERA IS NULL) THEN NEW.ODBIERA = '';
  IF (NEW.UWAGI IS NULL) THEN NEW.UWAGI = '';
  IF (NEW.SUFFIKS IS NULL) THEN NEW.SUFFIKS = '';
  IF (NEW.DATA IS NULL) THEN NEW.DATA = 'TODAY';
  IF (NEW.DATASP IS NULL) THEN NEW.DATASP = 'TODAY';
  IF (NEW.TERMIN IS NULL) THEN NEW.TERMIN = 'TODAY';
  IF (NEW.TYPCENY IS NULL) THEN NEW.TYPCENY = 1;
  NEW.RR = EXTRACT(YEAR FROM NEW.DATASP);
  VMIES = EXTRACT(MONTH FROM NEW.DATASP);
  IF (VMIES < 10) THEN
    NEW.MM = '0' || VMIES;
  ELSE
    NEW.MM = VMIES;
  NEW.PREFIKS = VPREFIKS;
  -- Suffixes share the number sequence of their type and period.
  IF ((NEW.NR IS NULL) OR (NEW.NR <= 0)) THEN
  BEGIN
    EXECUTE PROCEDURE P_KM_NASTEPNYNUMER(NEW.TYP, NEW.RR, NEW.MM) RETURNING_VALUES :VNR;
    NEW.NR = VNR;
  END
  EXECUTE PROCEDURE P_KM_OKRESNUMERACJI(NEW.RR, NEW.MM) RETURNING_VALUES :VOKRES;
  NEW.OKRES_NUMERACJI = VOKRES;
  EXECUTE PROCEDURE P_KM_NUMERDOKUMENTU(NEW.NR) RETURNING_VALUES :VTEKST;
  IF (NEW.DOKUMENT IS NULL) THEN
  BEGIN
    IF (VUKLAD = 1) THEN
      NEW.DOKUMENT = NEW.PREFIKS || VTEKST || '/' || NEW.RR;
    ELSE
      NEW.DOKUMENT = NEW.PREFIKS || VTEKST || '/' || NEW.MM || '/' || NEW.RR;
    IF (NEW.SUFFIKS <> '') THEN
      NEW.DOKUMENT = NEW.DOKUMENT || '/' || NEW.SUFFIKS;
  END
  IF (VRODZAJ CONTAINING 'R') THEN
    NEW.WINIEN = NEW.SUMAB;
  IF (VRODZAJ CONTAINING 'P') THEN
    NEW.MA = NEW.SUMAB;
  NEW.SALDO = NEW.WINIEN - NEW.MA;
  IF (NEW.SALDO < 0) THEN
    NEW.SALDO = -NEW.SALDO;
  IF (NEW.SALDO > 0) THEN
    NEW.ROZL = 'N';
  ELSE
    NEW.ROZL = 'T';
  IF ((NEW.PLATNIK_ID IS NULL) OR (NEW.PLATNIK_ID = 0)) THEN
    NEW.PLATNIK_ID = NEW.KMFIRM_ID;
END
^
CREATE OR ALTER TRIGGER KM_DOKHTRIGGERBU_00 FOR KM_DOKH ACTIVE BEFORE UPDATE POSITION 0
AS
DECLARE VARIABLE VRODZAJ VARCHAR(15);
DECLARE VARIABLE VUKLAD INTEGER;
DECLARE VARIABLE VTEKST VARCHAR(6);
DECLARE VARIABLE VMIES INTEGER;
DECLARE VARIABLE VKWOTA DOUBLE PRECISION;
DECLARE VARIABLE VNR INTEGER;
DECLARE VARIABLE VOKRES VARCHAR(20);
DECLARE VARIABLE VPOPRZEDNI VARCHAR(20);
BEGIN
  -- Filling in the numbering period of a document numbered before it was kept (this package
  -- does it once for every document) changes nothing else: not its number text, not its sums.
  IF ((OLD.OKRES_NUMERACJI IS NULL) AND (NEW.OKRES_NUMERACJI IS NOT NULL)) THEN
    EXIT;
  SELECT RODZAJ FROM KM_DFDO WHERE ID = NEW.TYP INTO :VRODZAJ;
  VRODZAJ = COALESCE(VRODZAJ, '');
  SELECT VI FROM KM_CONF WHERE ID = 513 INTO :VUKLAD;
  IF (VRODZAJ CONTAINING 'B') THEN
  BEGIN
    EXECUTE PROCEDURE P_RND(NEW.SUMAN + NEW.SUMAV, 2) RETURNING_VALUES :VKWOTA;
    NEW.SUMAB = VKWOTA;
  END
  ELSE
  BEGIN
    EXECUTE PROCEDURE P_RND(NEW.SUMAB - NEW.SUMAV, 2) RETURNING_VALUES :VKWOTA;
    NEW.SUMAN = VKWOTA;
  END
  IF (NEW.DATASP IS DISTINCT FROM OLD.DATASP) THEN
  BEGIN
    NEW.RR = EXTRACT(YEAR FROM NEW.DATASP);
    VMIES = EXTRACT(MONTH FROM NEW.DATASP);
    IF (VMIES < 10) THEN
      NEW.MM = '0' || VMIES;
    ELSE
      NEW.MM = VMIES;
  END
  -- The numbering period belongs to the number: the triggers alone keep it. A document moved
  -- into another sequence (another type, or another period of the numbering in force) takes
  -- that sequence's next number, unless the same change gives it a number.
  IF ((NEW.TYP IS DISTINCT FROM OLD.TYP) OR (NEW.RR IS DISTINCT FROM OLD.RR)
      OR (NEW.MM IS DISTINCT FROM OLD.MM) OR (NEW.NR IS DISTINCT FROM OLD.NR)) THEN
  BEGIN
    EXECUTE PROCEDURE P_KM_OKRESNUMERACJI(NEW.RR, NEW.MM) RETURNING_VALUES :VOKRES;
    EXECUTE PROCEDURE P_KM_OKRESNUMERACJI(OLD.RR, OLD.MM) RETURNING_VALUES :VPOPRZEDNI;
    IF ((NEW.NR IS NOT DISTINCT FROM OLD.NR)
        AND ((NEW.TYP IS DISTINCT FROM OLD.TYP) OR (VOKRES IS DISTINCT FROM VPOPRZEDNI))) THEN
    BEGIN
      EXECUTE PROCEDURE P_KM_NASTEPNYNUMER(NEW.TYP, NEW.RR, NEW.MM) RETURNING_VALUES :VNR;
      NEW.NR = VNR;
    END
    NEW.OKRES_NUMERACJI = VOKRES;
  END
  ELSE
    NEW.OKRES_NUMERACJI = OLD.OKRES_NUMERACJI;
  IF (VRODZAJ CONTAINING 'R') THEN
    NEW.WINIEN = NEW.SUMAB;
  IF (VRODZAJ CONTAINING 'P') THEN
    NEW.MA = NEW.SUMAB;
  EXECUTE PROCEDURE P_RND(NEW.WINIEN - NEW.MA, 2) RETURNING_VALUES :VKWOTA;
  NEW.SALDO = VKWOTA;
  IF (NEW.KMFIRM_ID IS DISTINCT FROM OLD.KMFIRM_ID) THEN
    UPDATE KM_ROZL SET KMFIRM_ID = NEW.KMFIRM_ID WHERE KMDOKH_ID = NEW.ID;
  EXECUTE PROCEDURE P_KM_NUMERDOKUMENTU(NEW.NR) RETURNING_VALUES :VTEKST;
  NEW.DOKUMENT = NEW.PREFIKS || VTEKST || '/' || NEW.MM || '/' || NEW.RR;
  IF (VUKLAD = 1) THEN
    NEW.DOKUMENT = NEW.PREFIKS || VTEKST || '/' || NEW.RR;
  IF (NEW.SUFFIKS <> '') THEN
    NEW.DOKUMENT = NEW.DOKUMENT || '/' || NEW.SUFFIKS;
  IF (NEW.SALDO <> 0) THEN
    NEW.ROZL = 'N';
  ELSE
    NEW.ROZL = 'T';
  IF ((NEW.PLATNIK_ID IS NULL) OR (NEW.PLATNIK_ID = 0)) THEN
    NEW.PLATNIK_ID = NEW.KMFIRM_ID;
END
^
-- Every document's period; where a number was repeated before, the later documents' periods
-- are marked with their ids.
MERGE INTO KM_DOKH D
USING (SELECT K.ID, K.OKRES || IIF(ROW_NUMBER() OVER (PARTITION BY K.TYP, K.OKRES, K.NR
                                                     ORDER BY K.ID) > 1, '#' || K.ID, '') AS OKRES
       FROM (SELECT H.ID, H.TYP, H.NR, P.V_OKRES AS OKRES
             FROM KM_DOKH H CROSS JOIN P_KM_OKRESNUMERACJI(H.RR, H.MM) P) K) S
ON (D.ID = S.ID)
WHEN MATCHED THEN UPDATE SET D.OKRES_NUMERACJI = S.OKRES
^
CREATE UNIQUE INDEX KM_DOKH_NUMER ON KM_DOKH (TYP, OKRES_NUMERACJI, NR)
^
