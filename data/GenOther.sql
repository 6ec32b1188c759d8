-- GenOther.mdb: court, tax and population, deeds, apprenticeship and other sources
-- Codes CT, TP, DD, AP and OR.

-- CT: court records: quarter sessions, assizes, manorial and petty sessions.
CREATE TABLE [Court] (
    [Uniquekey]      LONG,
    [TypeofRecord]   TEXT(100),
    [NameofCourt]    TEXT(100),
    [PlaceofCourt]   TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Parties]        TEXT(255),
    [Offence]        TEXT(255),
    [Verdict]        TEXT(100),
    [Sentence]       TEXT(255),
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
CREATE INDEX [Court_Uniquekey] ON [Court] ([Uniquekey]);
CREATE INDEX [Court_YearUniquekey] ON [Court] ([Year], [Uniquekey]);

-- TP: tax and population records: hearth tax, land tax, protestation returns, rate books.
CREATE TABLE [TaxPopulation] (
    [Uniquekey]     LONG,
    [NameofSource]  TEXT(100),
    [Place]         TEXT(100),
    [County]        TEXT(50),
    [Year]          TEXT(10),
    [Date]          TEXT(20),
    [Fullname]      TEXT(100),
    [Forename]      TEXT(100),
    [Surname]       TEXT(50),
    [Familyref]     TEXT(50),
    [Personalref]   TEXT(50),
    [Occupation]    TEXT(100),
    [Address]       TEXT(255),
    [Amount]        TEXT(50),
    [Generalinfo]   TEXT(255),
    [Repository]    TEXT(100),
    [DocRef]        TEXT(100),
    [Documentheld]  TEXT(50),
    [Dateseen]      TEXT(20),
    [Correspondent] TEXT(50),
    [Relative]      TEXT(80),
    [Flag]          TEXT(1),
    [Notes]         MEMO
);
CREATE INDEX [TaxPopulation_Uniquekey] ON [TaxPopulation] ([Uniquekey]);
CREATE INDEX [TaxPopulation_SurnameForenameYear] ON [TaxPopulation] ([Surname], [Forename], [Year]);

-- DD: title deeds and other property records.
CREATE TABLE [TitleDeeds] (
    [Uniquekey]      LONG,
    [NameofProperty] TEXT(100),
    [Place]          TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Typeofdeed]     TEXT(100),
    [Parties]        TEXT(255),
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
CREATE INDEX [TitleDeeds_Uniquekey] ON [TitleDeeds] ([Uniquekey]);
CREATE INDEX [TitleDeeds_NameofPropertyUniquekey] ON [TitleDeeds] ([NameofProperty], [Uniquekey]);

-- AP: apprenticeship indentures and registers.
CREATE TABLE [Apprentices] (
    [Uniquekey]          LONG,
    [Year]               TEXT(10),
    [Dateofdocument]     TEXT(20),
    [Fullname]           TEXT(100),
    [Forename]           TEXT(100),
    [Surname]            TEXT(50),
    [Familyref]          TEXT(50),
    [Personalref]        TEXT(50),
    [Age]                TEXT(12),
    [Parentname]         TEXT(100),
    [ParentFamilyref]    TEXT(50),
    [ParentPersonalref]  TEXT(50),
    [Parentresidence]    TEXT(255),
    [Mastersname]        TEXT(100),
    [MastersFamilyref]   TEXT(50),
    [MastersPersonalref] TEXT(50),
    [Mastersresidence]   TEXT(255),
    [Trade]              TEXT(100),
    [Term]               TEXT(50),
    [Premium]            TEXT(50),
    [County]             TEXT(50),
    [Indenture]          MEMO,
    [Repository]         TEXT(100),
    [DocRef]             TEXT(100),
    [Documentheld]       TEXT(50),
    [Dateseen]           TEXT(20),
    [Correspondent]      TEXT(50),
    [Relative]           TEXT(80),
    [Flag]               TEXT(1),
    [Notes]              MEMO
);
CREATE INDEX [Apprentices_Uniquekey] ON [Apprentices] ([Uniquekey]);
CREATE INDEX [Apprentices_SurnameForenameYear] ON [Apprentices] ([Surname], [Forename], [Year]);

-- OR: any other source.
CREATE TABLE [OtherSources] (
    [Uniquekey]      LONG,
    [NameofSource]   TEXT(100),
    [Place]          TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Documenttext]   MEMO,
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
CREATE INDEX [OtherSources_Uniquekey] ON [OtherSources] ([Uniquekey]);
CREATE INDEX [OtherSources_YearUniquekey] ON [OtherSources] ([Year], [Uniquekey]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: CourtQuery
Select * from Court ORDER BY [Year], [Uniquekey];
-- query: ReportCourt
Select * from Court;

-- query: TaxPopulationQuery
Select * from TaxPopulation ORDER BY [Surname], [Forename], [Year];
-- query: ReportTaxPopulation
Select * from TaxPopulation;

-- query: TitleDeedsQuery
Select * from TitleDeeds ORDER BY [NameofProperty], [Uniquekey];
-- query: ReportTitleDeeds
Select * from TitleDeeds;

-- query: ApprenticesQuery
Select * from Apprentices ORDER BY [Surname], [Forename], [Year];
-- query: ReportApprentices
Select * from Apprentices;

-- query: OtherSourcesQuery
Select * from OtherSources ORDER BY [Year], [Uniquekey];
-- query: ReportOtherSources
Select * from OtherSources;
