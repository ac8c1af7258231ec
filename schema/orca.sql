-- Budget lines (ORCA.Mdb): the document lines layout and its searches.
.include layouts/document_lines.sql
.include layouts/lines_searches.sql
