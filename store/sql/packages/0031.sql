-- Rounding of quantities with a 0.499 threshold.

-- Rounds the fractional part with a 0.499 threshold; the integer part is taken by the
-- server's own conversion of a double to an integer.
CREATE PROCEDURE P_RNDM (V_X DOUBLE PRECISION, V_PREC INTEGER)
RETURNS (V_Y DOUBLE PRECISION)
AS
DECLARE VARIABLE IMASTER INTEGER;
DECLARE VARIABLE IX INTEGER;
DECLARE VARIABLE I INTEGER;
BEGIN
  IMASTER = V_X;
  V_X = V_X - IMASTER;
  I = 0;
  WHILE (I < V_PREC) DO
  BEGIN
    V_X = V_X * 10;
    I = I + 1;
  END
  IX = V_X;
  IF (V_X > 0) THEN
  BEGIN
    IF (V_X - IX >= 0.499) THEN
      IX = IX + 1;
  END
  ELSE IF (V_X - IX <= -0.499) THEN
    IX = IX - 1;
  V_Y = IX;
  I = 0;
  WHILE (I < V_PREC) DO
  BEGIN
    V_Y = V_Y / 10;
    I = I + 1;
  END
  V_Y = V_Y + IMASTER;
  SUSPEND;
END
^
