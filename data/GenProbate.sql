-- GenProbate.mdb: probate
-- Codes PB and PC.

-- PB: wills, administrations and inventories proved in the church courts before 1858.
CREATE TABLE [ProbatePre1858] (
    [Uniquekey]      LONG,
    [Court]          TEXT(100),
    [Typeofdocument] TEXT(50),
    [Year]           TEXT(10),
    [Dateofwill]     TEXT(20),
    [DateProved]     TEXT(20),
    [Fullname]       TEXT(100),
    [Forename]       TEXT(100),
    [Surname]        TEXT(50),
    [Familyref]      TEXT(50),
    [Personalref]    TEXT(50),
    [Occupation]     TEXT(100),
    [Residence]      TEXT(255),
    [County]         TEXT(50),
    [Value]          TEXT(50),
    [Thewill]        MEMO,
    [Willflag]       TEXT(1),
    [Generalinfo]    TEXT(255),
    [Repository]     TEXT(100),
    [DocRef]         TEXT(100),
    [Documentheld]   TEXT(50),
    [Dateseen]       TEXT(20),
    [Correspondent]  TEXT(50),
    [Relative]       TEXT(80),
    [Flag]           TEXT(1),
    [Notes]          MEMO
);
CREATE INDEX [ProbatePre1858_Uniquekey] ON [ProbatePre1858] ([Uniquekey]);
CREATE INDEX [ProbatePre1858_SurnameForenameYear] ON [ProbatePre1858] ([Surname], [Forename], [Year]);

-- PC: the national probate calendar and the wills proved from 1858.
CREATE TABLE [Probate1858on] (
    [Uniquekey]            LONG,
    [Probateregistry]      TEXT(100),
    [Typeofgrant]          TEXT(50),
    [Year]                 TEXT(10),
    [DateProved]           TEXT(20),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Occupation]           TEXT(100),
    [Residence]            TEXT(255),
    [County]               TEXT(50),
    [Dateofdeath]          TEXT(20),
    [Wheredied]            TEXT(255),
    [Effects]              TEXT(100),
    [Executor1]            TEXT(100),
    [Executor1Familyref]   TEXT(50),
    [Executor1Personalref] TEXT(50),
    [Executor1Residence]   TEXT(255),
    [Executor2]            TEXT(100),
    [Executor2Familyref]   TEXT(50),
    [Executor2Personalref] TEXT(50),
    [Executor2Residence]   TEXT(255),
    [Executor3]            TEXT(100),
    [Executor3Familyref]   TEXT(50),
    [Executor3Personalref] TEXT(50),
    [Executor3Residence]   TEXT(255),
    [Thewill]              MEMO,
    [Willflag]             TEXT(1),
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
CREATE INDEX [Probate1858on_Uniquekey] ON [Probate1858on] ([Uniquekey]);
CREATE INDEX [Probate1858on_SurnameForenameYear] ON [Probate1858on] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: ProbatePre1858Query
Select * from ProbatePre1858 ORDER BY [Surname], [Forename], [Year];
-- query: ReportProbatePre1858
Select * from ProbatePre1858;

-- query: Probate1858onQuery
Select * from Probate1858on ORDER BY [Surname], [Forename], [Year];
-- query: ReportProbate1858on
Select * from Probate1858on;
