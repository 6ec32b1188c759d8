-- RazERI.mdb: the National Burials Index
-- Code NB.

-- NB: National Burials Index entries.
CREATE TABLE [NBI] (
    [Uniquekey]           LONG,
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Year]                TEXT(10),
    [Dateofburial]        TEXT(20),
    [Place]               TEXT(100),
    [Church]              TEXT(100),
    [County]              TEXT(50),
    [Society]             TEXT(100),
    [Note]                TEXT(255),
    [Repository]          TEXT(100),
    [DocRef]              TEXT(100),
    [Documentheld]        TEXT(50),
    [Dateseen]            TEXT(20),
    [Correspondent]       TEXT(50),
    [Relative]            TEXT(80),
    [Flag]                TEXT(1),
    [Notes]               MEMO
);
CREATE INDEX [NBI_Uniquekey] ON [NBI] ([Uniquekey]);
CREATE INDEX [NBI_SurnameForenameYear] ON [NBI] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: NBIQuery
Select * from NBI ORDER BY [Surname], [Forename], [Year];
-- query: ReportNBI
Select * from NBI;
