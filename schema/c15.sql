-- Company record: one row that comes with the installation and is only edited.
CREATE TABLE C15 (NOME TEXT, FONE TEXT, FAX TEXT, "END" TEXT, COMP TEXT, BAIRRO TEXT, CIDADE TEXT,
  UF TEXT, CEP TEXT, EMAIL TEXT, CNPJ TEXT, IE TEXT, X2 TEXT, X3 TEXT);
INSERT INTO C15 (NOME, FONE, FAX, "END", COMP, BAIRRO, CIDADE, UF, CEP, EMAIL, CNPJ, IE, X2, X3)
  VALUES ('', '', '', '', '', '', '', '', '', '', '', '', 'SIM', 'SIM');
