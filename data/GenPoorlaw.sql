-- GenPoorlaw.mdb: poor law unions
-- Codes UA, UB and UC.

-- UA: workhouse registers of admissions and discharges.
CREATE TABLE [WorkhouseAdmissions] (
    [Uniquekey]           LONG,
    [Nameofunion]         TEXT(100),
    [Workhouse]           TEXT(100),
    [County]              TEXT(50),
    [Year]                TEXT(10),
    [Date]                TEXT(20),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Condition]           TEXT(30),
    [Occupation]          TEXT(100),
    [Religion]            TEXT(50),
    [Homeparish]          TEXT(100),
    [Reasonforadmission]  TEXT(255),
    [Dateofdischarge]     TEXT(20),
    [Howdischarged]       TEXT(100),
    [Generalinfo]         TEXT(255),
    [Repository]          TEXT(100),
    [DocRef]              TEXT(100),
    [Documentheld]        TEXT(50),
    [Dateseen]            TEXT(20),
    [Correspondent]       TEXT(50),
    [Relative]            TEXT(80),
    [Flag]                TEXT(1),
    [Notes]               MEMO
);
CREATE INDEX [WorkhouseAdmissions_Uniquekey] ON [WorkhouseAdmissions] ([Uniquekey]);
CREATE INDEX [WorkhouseAdmissions_SurnameForenameYear] ON [WorkhouseAdmissions] ([Surname], [Forename], [Year]);

-- UB: workhouse registers of births.
CREATE TABLE [WorkhouseBirths] (
    [Uniquekey]         LONG,
    [Nameofunion]       TEXT(100),
    [Workhouse]         TEXT(100),
    [County]            TEXT(50),
    [Year]              TEXT(10),
    [Date]              TEXT(20),
    [Fullname]          TEXT(100),
    [Forename]          TEXT(100),
    [Surname]           TEXT(50),
    [Familyref]         TEXT(50),
    [Personalref]       TEXT(50),
    [Sex]               TEXT(10),
    [Mothername]        TEXT(100),
    [MotherFamilyref]   TEXT(50),
    [MotherPersonalref] TEXT(50),
    [Fathername]        TEXT(100),
    [FatherFamilyref]   TEXT(50),
    [FatherPersonalref] TEXT(50),
    [Homeparish]        TEXT(100),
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
CREATE INDEX [WorkhouseBirths_Uniquekey] ON [WorkhouseBirths] ([Uniquekey]);
CREATE INDEX [WorkhouseBirths_SurnameForenameYear] ON [WorkhouseBirths] ([Surname], [Forename], [Year]);

-- UC: other records of the poor law unions (minutes, relief lists, settlement papers).
CREATE TABLE [PoorLawRecords] (
    [Uniquekey]      LONG,
    [Nameofunion]    TEXT(100),
    [TypeofRecord]   TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Documenttext]   MEMO,
    [Repository]     TEXT(100),
    [DocRef]         TEXT(100),
    [Documentheld]   TEXT(50),
    [Dateseen]       TEXT(20),
    [Correspondent]  TEXT(50),
    [Relative]       TEXT(80),
    [Flag]           TEXT(1),
    [Notes]          MEMO
);
CREATE INDEX [PoorLawRecords_Uniquekey] ON [PoorLawRecords] ([Uniquekey]);
CREATE INDEX [PoorLawRecords_YearUniquekey] ON [PoorLawRecords] ([Year], [Uniquekey]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: WorkhouseAdmissionsQuery
Select * from WorkhouseAdmissions ORDER BY [Surname], [Forename], [Year];
-- query: ReportWorkhouseAdmissions
Select * from WorkhouseAdmissions;

-- query: WorkhouseBirthsQuery
Select * from WorkhouseBirths ORDER BY [Surname], [Forename], [Year];
-- query: ReportWorkhouseBirths
Select * from WorkhouseBirths;

-- query: PoorLawRecordsQuery
Select * from PoorLawRecords ORDER BY [Year], [Uniquekey];
-- query: ReportPoorLawRecords
Select * from PoorLawRecords;
