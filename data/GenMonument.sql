-- GenMonument.mdb: monumental inscriptions and cemetery records
-- Codes MI and MJ.

-- MI: monumental inscriptions of a church and its churchyard.
CREATE TABLE [ChurchMI] (
    [Uniquekey]      LONG,
    [Church]         TEXT(100),
    [VillageorTown]  TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Typeofmemorial] TEXT(50),
    [Generalinfo]    TEXT(255),
    [Inscription]    MEMO,
    [Repository]     TEXT(100),
    [DocRef]         TEXT(100),
    [Documentheld]   TEXT(50),
    [Dateseen]       TEXT(20),
    [Correspondent]  TEXT(50),
    [Relative]       TEXT(80),
    [Flag]           TEXT(1),
    [Notes]          MEMO
);
CREATE INDEX [ChurchMI_Uniquekey] ON [ChurchMI] ([Uniquekey]);
CREATE INDEX [ChurchMI_ChurchUniquekey] ON [ChurchMI] ([Church], [Uniquekey]);

-- MJ: cemetery registers and the inscriptions of cemeteries.
CREATE TABLE [Cemetery] (
    [Uniquekey]            LONG,
    [Cemetery]             TEXT(100),
    [Cityortown]           TEXT(100),
    [County]               TEXT(50),
    [Year]                 TEXT(10),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Ageatdeath]           TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Dateofdeath]          TEXT(20),
    [Dateofburial]         TEXT(20),
    [Abode]                TEXT(255),
    [Occupation]           TEXT(100),
    [Section]              TEXT(50),
    [Gravenumber]          TEXT(15),
    [Nextofkin]            TEXT(100),
    [NextofkinFamilyref]   TEXT(50),
    [NextofkinPersonalref] TEXT(50),
    [Inscription]          MEMO,
    [Generalinfo]          TEXT(255),
    [Repository]           TEXT(100),
    [DocRef]               TEXT(100),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Relative]             TEXT(80),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [Cemetery_Uniquekey] ON [Cemetery] ([Uniquekey]);
CREATE INDEX [Cemetery_SurnameForenameYear] ON [Cemetery] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: ChurchMIQuery
Select * from ChurchMI ORDER BY [Church], [Uniquekey];
-- query: ReportChurchMI
Select * from ChurchMI;

-- query: CemeteryQuery
Select * from Cemetery ORDER BY [Surname], [Forename], [Year];
-- query: ReportCemetery
Select * from Cemetery;
