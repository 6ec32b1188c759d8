-- GenLicne.mdb: marriage licences
-- Codes LA and LB.

-- LA: marriage licence allegations.
CREATE TABLE [Allegations] (
    [Uniquekey]            LONG,
    [Diocese]              TEXT(100),
    [Date]                 TEXT(20),
    [Year]                 TEXT(10),
    [Placeofmarriage]      TEXT(100),
    [County]               TEXT(50),
    [Groomsname]           TEXT(100),
    [GroomsFamilyref]      TEXT(50),
    [GroomsPersonalref]    TEXT(50),
    [Groomsage]            TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Groomscondition]      TEXT(30),
    [Groomsoccupation]     TEXT(100),
    [Groomsparish]         TEXT(100),
    [Bridesname]           TEXT(100),
    [BridesFamilyref]      TEXT(50),
    [BridesPersonalref]    TEXT(50),
    [Bridesage]            TEXT(12),
    [CalculatedBirthYear1] SHORT,
    [Bridescondition]      TEXT(30),
    [Bridesparish]         TEXT(100),
    [Consentof]            TEXT(100),
    [Witness1name]         TEXT(100),
    [Witness1Familyref]    TEXT(50),
    [Witness1Personalref]  TEXT(50),
    [Witness2name]         TEXT(100),
    [Witness2Familyref]    TEXT(50),
    [Witness2Personalref]  TEXT(50),
    [Witness3name]         TEXT(100),
    [Witness3Familyref]    TEXT(50),
    [Witness3Personalref]  TEXT(50),
    [Licence]              MEMO,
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
CREATE INDEX [Allegations_Uniquekey] ON [Allegations] ([Uniquekey]);
CREATE INDEX [Allegations_Groomsname] ON [Allegations] ([Groomsname]);
CREATE INDEX [Allegations_Bridesname] ON [Allegations] ([Bridesname]);
CREATE INDEX [Allegations_YearGroomsname] ON [Allegations] ([Year], [Groomsname]);

-- LB: marriage licence bonds.
CREATE TABLE [Bonds] (
    [Uniquekey]            LONG,
    [Diocese]              TEXT(100),
    [Date]                 TEXT(20),
    [Year]                 TEXT(10),
    [Placeofmarriage]      TEXT(100),
    [County]               TEXT(50),
    [Groomsname]           TEXT(100),
    [GroomsFamilyref]      TEXT(50),
    [GroomsPersonalref]    TEXT(50),
    [Groomsage]            TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Groomscondition]      TEXT(30),
    [Groomsoccupation]     TEXT(100),
    [Groomsparish]         TEXT(100),
    [Bridesname]           TEXT(100),
    [BridesFamilyref]      TEXT(50),
    [BridesPersonalref]    TEXT(50),
    [Bridesage]            TEXT(12),
    [CalculatedBirthYear1] SHORT,
    [Bridescondition]      TEXT(30),
    [Bridesparish]         TEXT(100),
    [Consentof]            TEXT(100),
    [Witness1name]         TEXT(100),
    [Witness1Familyref]    TEXT(50),
    [Witness1Personalref]  TEXT(50),
    [Witness2name]         TEXT(100),
    [Witness2Familyref]    TEXT(50),
    [Witness2Personalref]  TEXT(50),
    [Sponsor1name]         TEXT(100),
    [Sponsor1Familyref]    TEXT(50),
    [Sponsor1Personalref]  TEXT(50),
    [Sponsor2name]         TEXT(100),
    [Sponsor2Familyref]    TEXT(50),
    [Sponsor2Personalref]  TEXT(50),
    [Bondamount]           TEXT(50),
    [Licence]              MEMO,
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
CREATE INDEX [Bonds_Uniquekey] ON [Bonds] ([Uniquekey]);
CREATE INDEX [Bonds_Groomsname] ON [Bonds] ([Groomsname]);
CREATE INDEX [Bonds_Bridesname] ON [Bonds] ([Bridesname]);
CREATE INDEX [Bonds_YearGroomsname] ON [Bonds] ([Year], [Groomsname]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: AllegationsQuery
Select * from Allegations ORDER BY [Year], [Groomsname];
-- query: ReportAllegations
Select * from Allegations;

-- query: BondsQuery
Select * from Bonds ORDER BY [Year], [Groomsname];
-- query: ReportBonds
Select * from Bonds;
