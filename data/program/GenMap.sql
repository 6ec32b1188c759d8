-- GenMap.mdb: the LDS Companion column mapping (program folder)
-- The import window maps the columns of an LDS Companion file by these rows.

-- LDS Companion column names and the field of the record table that receives each, per form code.
CREATE TABLE [Mapping] (
    [Code]       TEXT(3),
    [LDSCOMPFLD] TEXT(50),
    [TALLYHFLD]  TEXT(50)
);
CREATE INDEX [Mapping_CodeLDSCOMPFLD] ON [Mapping] ([Code], [LDSCOMPFLD]);

-- Mapping rows
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'SURNAME', 'Surname');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'GIVENNAME', 'Forename');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'RELATION', 'Relationtohead');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'MARITAL', 'Condition');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'OCCUPATION', 'Occupation');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'BIRTHPLACE', 'Whereborn');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'BIRTHCNTY', 'Repository');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'ADDRESS', 'Address');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'PARISH', 'Parish');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'COUNTY', 'County');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'PIECE', 'Pieceno');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'FOLIO', 'Folio');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'PAGE', 'Page');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'HOUSEHOLD', 'Householdref');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C5', 'DISABILITY', 'Blinddeafdumb');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'SURNAME', 'Surname');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'GIVENNAME', 'Forename');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'RELATION', 'Relationtohead');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'MARITAL', 'Condition');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'OCCUPATION', 'Occupation');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'BIRTHPLACE', 'Whereborn');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'BIRTHCNTY', 'Repository');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'ADDRESS', 'Address');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'PARISH', 'Parish');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'COUNTY', 'County');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'PIECE', 'Pieceno');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'FOLIO', 'Folio');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'PAGE', 'Page');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'HOUSEHOLD', 'Householdref');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('C8', 'DISABILITY', 'Blinddeafdumb');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'SURNAME', 'Surname');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'GIVENNAME', 'Forename');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'SEX', 'Sex');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'EVENT', 'Type');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'EVENTDATE', 'Date');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'TOWN', 'Townparish');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'COUNTY', 'County');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'COUNTRY', 'Country');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'RELATIVES', 'FMS');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'RELATION', 'MFHW');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'BATCH', 'Batch');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'SHEET', 'Serialsheet');
INSERT INTO [Mapping] ([Code], [LDSCOMPFLD], [TALLYHFLD]) VALUES ('IG', 'FILM', 'Filmnumber');
