-- Document definitions generator past the base definitions.

SET GENERATOR GEN_KM_DFDOID TO 8
^
