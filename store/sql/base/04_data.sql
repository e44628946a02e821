-- Base data: the four standard document templates, the document types and the settings a
-- firm needs from the first day. Kind letters: R sale, N net-based, B gross-based, V VAT document,
-- W internal, K correction, F invoice, A receipt, C bill, M issues stock, X fiscal printer.

--@param faktura_vat.txt
INSERT INTO KM_DRUK (ID, CAPTION, KLASA, TRESC) VALUES (1, 'Faktura VAT', 'DOKUMENT', :parametr)
^
--@param korekta_faktury_v1.txt
INSERT INTO KM_DRUK (ID, CAPTION, KLASA, TRESC) VALUES (3, 'Korekta faktury', 'DOKUMENT', :parametr)
^
--@param rachunek.txt
INSERT INTO KM_DRUK (ID, CAPTION, KLASA, TRESC) VALUES (4, 'Rachunek', 'DOKUMENT', :parametr)
^
--@param korekta_rachunku.txt
INSERT INTO KM_DRUK (ID, CAPTION, KLASA, TRESC) VALUES (5, 'Korekta rachunku', 'DOKUMENT', :parametr)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (1, 'FV', 'Faktura VAT', 'RNVFM', 1)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (2, 'KF', 'Korekta faktury VAT', 'RNVFMK', 3)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (3, 'RA', 'Rachunek', 'RBCM', 4)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (4, 'KR', 'Korekta rachunku', 'RBCMK', 5)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (5, 'PA', 'Paragon', 'RBVAMX', 1)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (6, 'KA', 'Korekta paragonu', 'RBVAMK', 3)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (7, 'WW', 'Dokument wewnętrzny', 'RNWM', 1)
^
INSERT INTO KM_DFDO (ID, PREFIKS, NAZWA, RODZAJ, KMDRUK_ID) VALUES (8, 'FB', 'Faktura VAT (od brutto)', 'RBVFM', 1)
^
SET GENERATOR GEN_KM_DFDOID TO 8
^
-- A new firm is a VAT payer: the settings window shows the flag as it is stored.
INSERT INTO KM_CONF (ID, VC1) VALUES (415, 'T')
^
-- Marks a database made new, whose VAT rates package 9045 brings to the rates in force.
INSERT INTO KM_CONF (ID, VC1) VALUES (9045, 'T')
^
