-- A database made new starts with the VAT rates in force and their fiscal letters: 23 % A,
-- 8 % B, 5 % C, 0 % D, exempt, not subject and reverse charge G. Packages 28 and 37 give every
-- database the standard rates of 2010; where the base schema marked the database as made new
-- (configuration row 9045) they are converted as the settings window's VAT 2011 conversion
-- converts them, and the mark goes. A database made before has no mark and keeps its rates.
-- The conversion needs the rates of package 28: until that package is recorded this one fails
-- and is tried again at the next start.
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM KM_CONF WHERE ID = 9045)) THEN
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM KM_PATC WHERE ID = 28)) THEN
      EXCEPTION E_KM 'Stawki VAT nowej bazy wymagaja pakietu 28';
    UPDATE KM_SVAT SET STAWKA = 23, NAZWA = 'Stawka 23%', SYMBOL = '23%' WHERE SYMBOL = '22%';
    UPDATE KM_SVAT SET STAWKA = 8, NAZWA = 'Stawka 8%', SYMBOL = '8%' WHERE SYMBOL = '7%';
    UPDATE KM_SVAT SET STAWKA = 5, NAZWA = 'Stawka 5%', SYMBOL = '5%' WHERE SYMBOL = '3%';
    DELETE FROM KM_SVAT WHERE SYMBOL = '12%';
    DELETE FROM KM_CONF WHERE ID = 9045;
  END
END
^
