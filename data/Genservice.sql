-- Genservice.mdb: service records
-- Codes FA, FH, FD, FI, FB, FF, FC, FE and FG.

-- FA: the printed Army Lists of officers.
CREATE TABLE [ArmyLists] (
    [Uniquekey]        LONG,
    [Nameoflist]       TEXT(100),
    [Year]             TEXT(10),
    [Fullname]         TEXT(100),
    [Forename]         TEXT(100),
    [Surname]          TEXT(50),
    [Familyref]        TEXT(50),
    [Personalref]      TEXT(50),
    [Rank]             TEXT(50),
    [Regiment]         TEXT(100),
    [Dateofcommission] TEXT(20),
    [Page]             TEXT(10),
    [County]           TEXT(50),
    [Generalinfo]      TEXT(255),
    [Repository]       TEXT(100),
    [DocRef]           TEXT(100),
    [Documentheld]     TEXT(50),
    [Dateseen]         TEXT(20),
    [Correspondent]    TEXT(50),
    [Relative]         TEXT(80),
    [Flag]             TEXT(1),
    [Notes]            MEMO
);
CREATE INDEX [ArmyLists_Uniquekey] ON [ArmyLists] ([Uniquekey]);
CREATE INDEX [ArmyLists_SurnameForenameYear] ON [ArmyLists] ([Surname], [Forename], [Year]);

-- FH: army service documents other than the lists (attestations, muster rolls, pensions).
CREATE TABLE [ArmyDocuments] (
    [Uniquekey]        LONG,
    [Typeofdocument]   TEXT(100),
    [Year]             TEXT(10),
    [Dateofdocument]   TEXT(20),
    [Fullname]         TEXT(100),
    [Forename]         TEXT(100),
    [Surname]          TEXT(50),
    [Familyref]        TEXT(50),
    [Personalref]      TEXT(50),
    [Number]           TEXT(30),
    [Class]            TEXT(50),
    [Regiment]         TEXT(100),
    [Place]            TEXT(100),
    [County]           TEXT(50),
    [Dateofbirth]      TEXT(20),
    [Placeofbirth]     TEXT(100),
    [Dateofenlistment] TEXT(20),
    [Dateofdischarge]  TEXT(20),
    [Documenttext]     MEMO,
    [Generalinfo]      TEXT(255),
    [Repository]       TEXT(100),
    [DocRef]           TEXT(100),
    [Documentheld]     TEXT(50),
    [Dateseen]         TEXT(20),
    [Correspondent]    TEXT(50),
    [Relative]         TEXT(80),
    [Flag]             TEXT(1),
    [Notes]            MEMO
);
CREATE INDEX [ArmyDocuments_Uniquekey] ON [ArmyDocuments] ([Uniquekey]);
CREATE INDEX [ArmyDocuments_SurnameForenameYear] ON [ArmyDocuments] ([Surname], [Forename], [Year]);

-- FD: the printed Navy Lists of officers.
CREATE TABLE [NavyLists] (
    [Uniquekey]        LONG,
    [Nameoflist]       TEXT(100),
    [Year]             TEXT(10),
    [Fullname]         TEXT(100),
    [Forename]         TEXT(100),
    [Surname]          TEXT(50),
    [Familyref]        TEXT(50),
    [Personalref]      TEXT(50),
    [Rank]             TEXT(50),
    [Ship]             TEXT(100),
    [Dateofcommission] TEXT(20),
    [Page]             TEXT(10),
    [County]           TEXT(50),
    [Generalinfo]      TEXT(255),
    [Repository]       TEXT(100),
    [DocRef]           TEXT(100),
    [Documentheld]     TEXT(50),
    [Dateseen]         TEXT(20),
    [Correspondent]    TEXT(50),
    [Relative]         TEXT(80),
    [Flag]             TEXT(1),
    [Notes]            MEMO
);
CREATE INDEX [NavyLists_Uniquekey] ON [NavyLists] ([Uniquekey]);
CREATE INDEX [NavyLists_SurnameForenameYear] ON [NavyLists] ([Surname], [Forename], [Year]);

-- FI: navy service documents other than the lists (service registers, ships' musters).
CREATE TABLE [NavyDocuments] (
    [Uniquekey]        LONG,
    [Typeofdocument]   TEXT(100),
    [Year]             TEXT(10),
    [Dateofdocument]   TEXT(20),
    [Fullname]         TEXT(100),
    [Forename]         TEXT(100),
    [Surname]          TEXT(50),
    [Familyref]        TEXT(50),
    [Personalref]      TEXT(50),
    [Number]           TEXT(30),
    [Rating]           TEXT(50),
    [Ship]             TEXT(100),
    [Place]            TEXT(100),
    [County]           TEXT(50),
    [Dateofbirth]      TEXT(20),
    [Placeofbirth]     TEXT(100),
    [Dateofenlistment] TEXT(20),
    [Dateofdischarge]  TEXT(20),
    [Documenttext]     MEMO,
    [Generalinfo]      TEXT(255),
    [Repository]       TEXT(100),
    [DocRef]           TEXT(100),
    [Documentheld]     TEXT(50),
    [Dateseen]         TEXT(20),
    [Correspondent]    TEXT(50),
    [Relative]         TEXT(80),
    [Flag]             TEXT(1),
    [Notes]            MEMO
);
CREATE INDEX [NavyDocuments_Uniquekey] ON [NavyDocuments] ([Uniquekey]);
CREATE INDEX [NavyDocuments_SurnameForenameYear] ON [NavyDocuments] ([Surname], [Forename], [Year]);

-- FB: Royal Marines documents.
CREATE TABLE [RoyalMarines] (
    [Uniquekey]        LONG,
    [Typeofdocument]   TEXT(100),
    [Year]             TEXT(10),
    [Dateofdocument]   TEXT(20),
    [Fullname]         TEXT(100),
    [Forename]         TEXT(100),
    [Surname]          TEXT(50),
    [Familyref]        TEXT(50),
    [Personalref]      TEXT(50),
    [Number]           TEXT(30),
    [Rank]             TEXT(50),
    [Division]         TEXT(100),
    [Place]            TEXT(100),
    [County]           TEXT(50),
    [Dateofbirth]      TEXT(20),
    [Placeofbirth]     TEXT(100),
    [Dateofenlistment] TEXT(20),
    [Dateofdischarge]  TEXT(20),
    [Documenttext]     MEMO,
    [Generalinfo]      TEXT(255),
    [Repository]       TEXT(100),
    [DocRef]           TEXT(100),
    [Documentheld]     TEXT(50),
    [Dateseen]         TEXT(20),
    [Correspondent]    TEXT(50),
    [Relative]         TEXT(80),
    [Flag]             TEXT(1),
    [Notes]            MEMO
);
CREATE INDEX [RoyalMarines_Uniquekey] ON [RoyalMarines] ([Uniquekey]);
CREATE INDEX [RoyalMarines_SurnameForenameYear] ON [RoyalMarines] ([Surname], [Forename], [Year]);

-- FF: Royal Air Force and Royal Flying Corps documents.
CREATE TABLE [RAF] (
    [Uniquekey]        LONG,
    [Typeofdocument]   TEXT(100),
    [Year]             TEXT(10),
    [Dateofdocument]   TEXT(20),
    [Fullname]         TEXT(100),
    [Forename]         TEXT(100),
    [Surname]          TEXT(50),
    [Familyref]        TEXT(50),
    [Personalref]      TEXT(50),
    [Number]           TEXT(30),
    [Rank]             TEXT(50),
    [Squadron]         TEXT(100),
    [Place]            TEXT(100),
    [County]           TEXT(50),
    [Dateofbirth]      TEXT(20),
    [Placeofbirth]     TEXT(100),
    [Dateofenlistment] TEXT(20),
    [Dateofdischarge]  TEXT(20),
    [Documenttext]     MEMO,
    [Generalinfo]      TEXT(255),
    [Repository]       TEXT(100),
    [DocRef]           TEXT(100),
    [Documentheld]     TEXT(50),
    [Dateseen]         TEXT(20),
    [Correspondent]    TEXT(50),
    [Relative]         TEXT(80),
    [Flag]             TEXT(1),
    [Notes]            MEMO
);
CREATE INDEX [RAF_Uniquekey] ON [RAF] ([Uniquekey]);
CREATE INDEX [RAF_SurnameForenameYear] ON [RAF] ([Surname], [Forename], [Year]);

-- FC: Merchant Navy documents (crew lists, seamen's registers, certificates).
CREATE TABLE [MerchantNavy] (
    [Uniquekey]      LONG,
    [Typeofdocument] TEXT(100),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Fullname]       TEXT(100),
    [Forename]       TEXT(100),
    [Surname]        TEXT(50),
    [Familyref]      TEXT(50),
    [Personalref]    TEXT(50),
    [Number]         TEXT(30),
    [Class]          TEXT(50),
    [Regiment]       TEXT(100),
    [Ship]           TEXT(100),
    [Portofregistry] TEXT(100),
    [Place]          TEXT(100),
    [County]         TEXT(50),
    [Dateofbirth]    TEXT(20),
    [Placeofbirth]   TEXT(100),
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
CREATE INDEX [MerchantNavy_Uniquekey] ON [MerchantNavy] ([Uniquekey]);
CREATE INDEX [MerchantNavy_SurnameForenameYear] ON [MerchantNavy] ([Surname], [Forename], [Year]);

-- FE: campaign and gallantry medal rolls of all services.
CREATE TABLE [MedalRolls] (
    [Uniquekey]     LONG,
    [Nameofmedal]   TEXT(100),
    [Campaign]      TEXT(100),
    [Clasps]        TEXT(255),
    [Year]          TEXT(10),
    [Dateawarded]   TEXT(20),
    [Fullname]      TEXT(100),
    [Forename]      TEXT(100),
    [Surname]       TEXT(50),
    [Familyref]     TEXT(50),
    [Personalref]   TEXT(50),
    [Number]        TEXT(30),
    [Rank]          TEXT(50),
    [Regiment]      TEXT(100),
    [County]        TEXT(50),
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
CREATE INDEX [MedalRolls_Uniquekey] ON [MedalRolls] ([Uniquekey]);
CREATE INDEX [MedalRolls_SurnameForenameYear] ON [MedalRolls] ([Surname], [Forename], [Year]);

-- FG: Commonwealth war graves (the Debt of Honour register).
CREATE TABLE [Wargraves] (
    [Uniquekey]           LONG,
    [Year]                TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Number]              TEXT(30),
    [Rank]                TEXT(50),
    [Regiment]            TEXT(100),
    [Unit]                TEXT(100),
    [Dateofdeath]         TEXT(20),
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Whereburied]         TEXT(255),
    [Gravereference]      TEXT(50),
    [Country]             TEXT(100),
    [County]              TEXT(50),
    [Honours]             TEXT(100),
    [AdditionalDetails]   TEXT(255),
    [Additionalinfo]      MEMO,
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
CREATE INDEX [Wargraves_Uniquekey] ON [Wargraves] ([Uniquekey]);
CREATE INDEX [Wargraves_SurnameForenameYear] ON [Wargraves] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: ArmyListsQuery
Select * from ArmyLists ORDER BY [Surname], [Forename], [Year];
-- query: ReportArmyLists
Select * from ArmyLists;

-- query: ArmyDocumentsQuery
Select * from ArmyDocuments ORDER BY [Surname], [Forename], [Year];
-- query: ReportArmyDocuments
Select * from ArmyDocuments;

-- query: NavyListsQuery
Select * from NavyLists ORDER BY [Surname], [Forename], [Year];
-- query: ReportNavyLists
Select * from NavyLists;

-- query: NavyDocumentsQuery
Select * from NavyDocuments ORDER BY [Surname], [Forename], [Year];
-- query: ReportNavyDocuments
Select * from NavyDocuments;

-- query: RoyalMarinesQuery
Select * from RoyalMarines ORDER BY [Surname], [Forename], [Year];
-- query: ReportRoyalMarines
Select * from RoyalMarines;

-- query: RAFQuery
Select * from RAF ORDER BY [Surname], [Forename], [Year];
-- query: ReportRAF
Select * from RAF;

-- query: MerchantNavyQuery
Select * from MerchantNavy ORDER BY [Surname], [Forename], [Year];
-- query: ReportMerchantNavy
Select * from MerchantNavy;

-- query: MedalRollsQuery
Select * from MedalRolls ORDER BY [Surname], [Forename], [Year];
-- query: ReportMedalRolls
Select * from MedalRolls;

-- query: WargravesQuery
Select * from Wargraves ORDER BY [Surname], [Forename], [Year];
-- query: ReportWargraves
Select * from Wargraves;
