-- Budget headers (TLORCA.Mdb): the document header layout and its searches.
.include layouts/document_header.sql
.include layouts/header_searches.sql
