-- Older documents have no issuer.

update km_dokh set wystawca_id=0 where id>0
^
