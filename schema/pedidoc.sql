-- Consignment lines (pedidoc.Mdb): the document lines layout.
.include layouts/document_lines.sql
