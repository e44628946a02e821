-- The customers and stock items lists open sorted by symbol and by name: with an index the
-- server hands the first screen over without sorting every row first.

CREATE INDEX KM_FIRM_SYMBOL ON KM_FIRM (SYMBOL)
^
CREATE INDEX KM_FIRM_NAZWA ON KM_FIRM (NAZWA)
^
CREATE INDEX KM_KART_NAZWA ON KM_KART (NAZWA)
^
