-- Consignment headers (tlpedc.Mdb): the document header layout.
.include layouts/document_header.sql
-- The greatest number ever given (see common/core/numbering.h): a deleted or reversed document's
-- number is never given again. A file laid out before the mark existed is seeded from its
-- greatest number when the table is added.
CREATE TABLE NUMERACAO (TABELA TEXT NOT NULL, ULTIMO INTEGER NOT NULL);
CREATE UNIQUE INDEX NUMERACAO_TABELA ON NUMERACAO (TABELA);
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'TLPED', COALESCE(MAX(CAST(CODIGO AS INTEGER)), 0) FROM TLPED;
