-- Consignment headers (tlpedc.Mdb): the document header layout.
.include layouts/document_header.sql
