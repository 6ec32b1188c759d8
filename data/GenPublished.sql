-- GenPublished.mdb: published sources
-- Codes TX, TY and TZ.

-- TX: trade and street directories.
CREATE TABLE [Directories] (
    [Uniquekey]       LONG,
    [NameofDirectory] TEXT(100),
    [Year]            TEXT(10),
    [Fullname]        TEXT(100),
    [Forename]        TEXT(100),
    [Surname]         TEXT(50),
    [Familyref]       TEXT(50),
    [Personalref]     TEXT(50),
    [Occupation]      TEXT(100),
    [Address]         TEXT(255),
    [Town]            TEXT(100),
    [County]          TEXT(50),
    [Page]            TEXT(10),
    [Generalinfo]     TEXT(255),
    [Repository]      TEXT(100),
    [DocRef]          TEXT(100),
    [Documentheld]    TEXT(50),
    [Dateseen]        TEXT(20),
    [Correspondent]   TEXT(50),
    [Relative]        TEXT(80),
    [Flag]            TEXT(1),
    [Notes]           MEMO
);
CREATE INDEX [Directories_Uniquekey] ON [Directories] ([Uniquekey]);
CREATE INDEX [Directories_SurnameForenameYear] ON [Directories] ([Surname], [Forename], [Year]);

-- TY: newspaper notices and reports.
CREATE TABLE [Newspapers] (
    [Uniquekey]          LONG,
    [Nameofnewspaper]    TEXT(100),
    [RegionalorNational] TEXT(15),
    [Placeifregional]    TEXT(100),
    [County]             TEXT(50),
    [Date]               TEXT(20),
    [Year]               TEXT(10),
    [Page]               TEXT(10),
    [Typeofentry]        TEXT(50),
    [Newspaperentry]     MEMO,
    [Repository]         TEXT(100),
    [DocRef]             TEXT(100),
    [Documentheld]       TEXT(50),
    [Dateseen]           TEXT(20),
    [Correspondent]      TEXT(50),
    [Relative]           TEXT(80),
    [Flag]               TEXT(1),
    [Notes]              MEMO
);
CREATE INDEX [Newspapers_Uniquekey] ON [Newspapers] ([Uniquekey]);
CREATE INDEX [Newspapers_YearUniquekey] ON [Newspapers] ([Year], [Uniquekey]);

-- TZ: books, journals and other publications.
CREATE TABLE [Publications] (
    [Uniquekey]         LONG,
    [NameofSource]      TEXT(255),
    [Author]            TEXT(100),
    [Publisher]         TEXT(100),
    [Yearofpublication] TEXT(10),
    [Year]              TEXT(10),
    [Page]              TEXT(10),
    [Place]             TEXT(100),
    [County]            TEXT(50),
    [Publicationtext]   MEMO,
    [Repository]        TEXT(100),
    [DocRef]            TEXT(100),
    [Documentheld]      TEXT(50),
    [Dateseen]          TEXT(20),
    [Correspondent]     TEXT(50),
    [Relative]          TEXT(80),
    [Flag]              TEXT(1),
    [Notes]             MEMO
);
CREATE INDEX [Publications_Uniquekey] ON [Publications] ([Uniquekey]);
CREATE INDEX [Publications_NameofSourceUniquekey] ON [Publications] ([NameofSource], [Uniquekey]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: DirectoriesQuery
Select * from Directories ORDER BY [Surname], [Forename], [Year];
-- query: ReportDirectories
Select * from Directories;

-- query: NewspapersQuery
Select * from Newspapers ORDER BY [Year], [Uniquekey];
-- query: ReportNewspapers
Select * from Newspapers;

-- query: PublicationsQuery
Select * from Publications ORDER BY [NameofSource], [Uniquekey];
-- query: ReportPublications
Select * from Publications;
