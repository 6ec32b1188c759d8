-- GenSchool.mdb: school records
-- Codes WA and WL.

-- WA: school admission registers.
CREATE TABLE [Admissions] (
    [Uniquekey]         LONG,
    [Schoolname]        TEXT(100),
    [VillageorTown]     TEXT(100),
    [County]            TEXT(50),
    [Year]              TEXT(10),
    [Admissionnumber]   TEXT(10),
    [DateofAdmission]   TEXT(20),
    [Fullname]          TEXT(100),
    [Forename]          TEXT(100),
    [Surname]           TEXT(50),
    [Familyref]         TEXT(50),
    [Personalref]       TEXT(50),
    [Sex]               TEXT(10),
    [Dateofbirth]       TEXT(20),
    [Parentname]        TEXT(100),
    [ParentFamilyref]   TEXT(50),
    [ParentPersonalref] TEXT(50),
    [Address]           TEXT(255),
    [Previousschool]    TEXT(100),
    [Dateofleaving]     TEXT(20),
    [Reasonforleaving]  TEXT(100),
    [Generalinfo]       TEXT(255),
    [Repository]        TEXT(100),
    [DocRef]            TEXT(100),
    [Documentheld]      TEXT(50),
    [Dateseen]          TEXT(20),
    [Correspondent]     TEXT(50),
    [Relative]          TEXT(80),
    [Flag]              TEXT(1),
    [Notes]             MEMO
);
CREATE INDEX [Admissions_Uniquekey] ON [Admissions] ([Uniquekey]);
CREATE INDEX [Admissions_SurnameForenameYear] ON [Admissions] ([Surname], [Forename], [Year]);

-- WL: school log books.
CREATE TABLE [Logbooks] (
    [Uniquekey]     LONG,
    [Schoolname]    TEXT(100),
    [VillageorTown] TEXT(100),
    [County]        TEXT(50),
    [TypeofRecord]  TEXT(100),
    [Year]          TEXT(10),
    [Date]          TEXT(20),
    [Documenttext]  MEMO,
    [Repository]    TEXT(100),
    [DocRef]        TEXT(100),
    [Documentheld]  TEXT(50),
    [Dateseen]      TEXT(20),
    [Correspondent] TEXT(50),
    [Relative]      TEXT(80),
    [Flag]          TEXT(1),
    [Notes]         MEMO
);
CREATE INDEX [Logbooks_Uniquekey] ON [Logbooks] ([Uniquekey]);
CREATE INDEX [Logbooks_YearUniquekey] ON [Logbooks] ([Year], [Uniquekey]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: AdmissionsQuery
Select * from Admissions ORDER BY [Surname], [Forename], [Year];
-- query: ReportAdmissions
Select * from Admissions;

-- query: LogbooksQuery
Select * from Logbooks ORDER BY [Year], [Uniquekey];
-- query: ReportLogbooks
Select * from Logbooks;
