-- Geneire.mdb: civil registration of Ireland
-- Indexes (IX, IY, IZ) and register entries (IB, IN, IM, ID).

-- IX: civil registration birth index of Ireland (from 1864).
CREATE TABLE [BirthIndex] (
    [Uniquekey]            LONG,
    [Year]                 TEXT(10),
    [Quarter]              SHORT,
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [MotherForename]       TEXT(100),
    [MotherMaidenname]     TEXT(50),
    [MotherFamilyref]      TEXT(50),
    [MotherPersonalref]    TEXT(50),
    [RegistrationDistrict] TEXT(100),
    [County]               TEXT(50),
    [Volume]               TEXT(10),
    [Page]                 TEXT(10),
    [Repository]           TEXT(100),
    [DocRef]               TEXT(100),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Relative]             TEXT(80),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [BirthIndex_Uniquekey] ON [BirthIndex] ([Uniquekey]);
CREATE INDEX [BirthIndex_SurnameForenameYearQuarter] ON [BirthIndex] ([Surname], [Forename], [Year], [Quarter]);

-- IY: civil registration marriage index of Ireland.
CREATE TABLE [MarriageIndex] (
    [Uniquekey]            LONG,
    [Year]                 TEXT(10),
    [Quarter]              SHORT,
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [SpouseForename]       TEXT(100),
    [SpouseSurname]        TEXT(100),
    [SpouseFamilyref]      TEXT(50),
    [SpousePersonalref]    TEXT(50),
    [RegistrationDistrict] TEXT(100),
    [County]               TEXT(50),
    [Volume]               TEXT(10),
    [Page]                 TEXT(10),
    [Repository]           TEXT(100),
    [DocRef]               TEXT(100),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Relative]             TEXT(80),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [MarriageIndex_Uniquekey] ON [MarriageIndex] ([Uniquekey]);
CREATE INDEX [MarriageIndex_SurnameForenameYearQuarter] ON [MarriageIndex] ([Surname], [Forename], [Year], [Quarter]);

-- IZ: civil registration death index of Ireland.
CREATE TABLE [DeathIndex] (
    [Uniquekey]            LONG,
    [Year]                 TEXT(10),
    [Quarter]              SHORT,
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Age]                  TEXT(12),
    [Dateofbirth]          TEXT(20),
    [CalculatedBirthYear]  SHORT,
    [RegistrationDistrict] TEXT(100),
    [County]               TEXT(50),
    [Volume]               TEXT(10),
    [Page]                 TEXT(10),
    [Repository]           TEXT(100),
    [DocRef]               TEXT(100),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Relative]             TEXT(80),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [DeathIndex_Uniquekey] ON [DeathIndex] ([Uniquekey]);
CREATE INDEX [DeathIndex_SurnameForenameYearQuarter] ON [DeathIndex] ([Surname], [Forename], [Year], [Quarter]);

-- IB: Irish birth register entry (window BCertIRE).
CREATE TABLE [BirthCertificate] (
    [Uniquekey]             LONG,
    [Number]                TEXT(30),
    [Registrationdistrict]  TEXT(255),
    [Year]                  TEXT(10),
    [Subdistrict]           TEXT(255),
    [Fullcounty]            TEXT(255),
    [County]                TEXT(50),
    [SupRegDistrict]        TEXT(255),
    [Regdistrct]            TEXT(255),
    [Regdistrict]           TEXT(255),
    [Whenborn]              TEXT(20),
    [Whereborn]             TEXT(255),
    [Forename]              TEXT(100),
    [Surname]               TEXT(100),
    [Familyref]             TEXT(50),
    [Personalref]           TEXT(50),
    [Sex]                   TEXT(10),
    [Fatherforename]        TEXT(100),
    [FatherFamilyref]       TEXT(50),
    [FatherPersonalref]     TEXT(50),
    [Fatherdeceased]        YESNO,
    [Fatherdwelling]        TEXT(100),
    [MotherName]            TEXT(100),
    [MotherMaidenname]      TEXT(100),
    [MotherFamilyref]       TEXT(50),
    [MotherPersonalref]     TEXT(50),
    [Motherdeceased]        YESNO,
    [Occupation]            TEXT(255),
    [Informant]             TEXT(255),
    [Whenregistered]        TEXT(20),
    [Signatureregistrar]    TEXT(100),
    [Nameafterregistration] TEXT(100),
    [Relative]              TEXT(80),
    [Documentheld]          TEXT(50),
    [Dateseen]              TEXT(20),
    [Correspondent]         TEXT(50),
    [Flag]                  TEXT(1),
    [Notes]                 MEMO
);
CREATE INDEX [BirthCertificate_Uniquekey] ON [BirthCertificate] ([Uniquekey]);
CREATE INDEX [BirthCertificate_SurnameForenameYear] ON [BirthCertificate] ([Surname], [Forename], [Year]);

-- IN: Irish marriage, Church of Ireland (window MCertUK, same boxes as CM).
CREATE TABLE [MarriageCofI] (
    [Uniquekey]            LONG,
    [Number]               TEXT(30),
    [Regdistrict]          TEXT(100),
    [Year]                 TEXT(10),
    [Quarter]              SHORT,
    [Volume]               TEXT(10),
    [Page]                 TEXT(10),
    [Solemnizedat]         TEXT(100),
    [Parish]               TEXT(100),
    [Subdistrict]          TEXT(100),
    [Fullcounty]           TEXT(100),
    [County]               TEXT(50),
    [Registrar]            TEXT(100),
    [Whenmarried]          TEXT(20),
    [Forename]             TEXT(100),
    [Surname]              TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Age1]                 TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Condition1]           TEXT(30),
    [Rank1]                TEXT(255),
    [Residence1]           TEXT(255),
    [Fathersname1]         TEXT(100),
    [Father1Familyref]     TEXT(50),
    [Father1Personalref]   TEXT(50),
    [Father1deceased]      YESNO,
    [Fathersrank1]         TEXT(255),
    [Forename1]            TEXT(100),
    [Surname1]             TEXT(100),
    [Surname1Familyref]    TEXT(50),
    [Surname1Personalref]  TEXT(50),
    [Age2]                 TEXT(12),
    [CalculatedBirthYear1] SHORT,
    [Condition2]           TEXT(30),
    [Rank2]                TEXT(255),
    [Residence2]           TEXT(255),
    [Fathersname2]         TEXT(100),
    [Father2Familyref]     TEXT(50),
    [Father2Personalref]   TEXT(50),
    [Father2deceased]      YESNO,
    [Fathersrank2]         TEXT(255),
    [Marriedinthe]         TEXT(100),
    [Demonination]         TEXT(100),
    [ByorAfter]            TEXT(10),
    [Licencebands]         TEXT(50),
    [byorbeforeme]         TEXT(10),
    [Vicar]                TEXT(100),
    [Sigormark1]           TEXT(100),
    [Sigormark2]           TEXT(100),
    [Witness1]             TEXT(100),
    [Witness1Familyref]    TEXT(50),
    [Witness1Personalref]  TEXT(50),
    [Witness2]             TEXT(100),
    [Witness2Familyref]    TEXT(50),
    [Witness2Personalref]  TEXT(50),
    [Witness3]             TEXT(100),
    [Witness3Familyref]    TEXT(50),
    [Witness3Personalref]  TEXT(50),
    [Witness4]             TEXT(100),
    [Witness4Familyref]    TEXT(50),
    [Witness4Personalref]  TEXT(50),
    [Dated]                TEXT(20),
    [Relative]             TEXT(80),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [MarriageCofI_Uniquekey] ON [MarriageCofI] ([Uniquekey]);
CREATE INDEX [MarriageCofI_SurnameForenameYear] ON [MarriageCofI] ([Surname], [Forename], [Year]);

-- IM: Irish marriage, Roman Catholic (window MCertUK, same boxes as CM).
CREATE TABLE [MarriageCatholic] (
    [Uniquekey]            LONG,
    [Number]               TEXT(30),
    [Regdistrict]          TEXT(100),
    [Year]                 TEXT(10),
    [Quarter]              SHORT,
    [Volume]               TEXT(10),
    [Page]                 TEXT(10),
    [Solemnizedat]         TEXT(100),
    [Parish]               TEXT(100),
    [Subdistrict]          TEXT(100),
    [Fullcounty]           TEXT(100),
    [County]               TEXT(50),
    [Registrar]            TEXT(100),
    [Whenmarried]          TEXT(20),
    [Forename]             TEXT(100),
    [Surname]              TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Age1]                 TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Condition1]           TEXT(30),
    [Rank1]                TEXT(255),
    [Residence1]           TEXT(255),
    [Fathersname1]         TEXT(100),
    [Father1Familyref]     TEXT(50),
    [Father1Personalref]   TEXT(50),
    [Father1deceased]      YESNO,
    [Fathersrank1]         TEXT(255),
    [Forename1]            TEXT(100),
    [Surname1]             TEXT(100),
    [Surname1Familyref]    TEXT(50),
    [Surname1Personalref]  TEXT(50),
    [Age2]                 TEXT(12),
    [CalculatedBirthYear1] SHORT,
    [Condition2]           TEXT(30),
    [Rank2]                TEXT(255),
    [Residence2]           TEXT(255),
    [Fathersname2]         TEXT(100),
    [Father2Familyref]     TEXT(50),
    [Father2Personalref]   TEXT(50),
    [Father2deceased]      YESNO,
    [Fathersrank2]         TEXT(255),
    [Marriedinthe]         TEXT(100),
    [Demonination]         TEXT(100),
    [ByorAfter]            TEXT(10),
    [Licencebands]         TEXT(50),
    [byorbeforeme]         TEXT(10),
    [Vicar]                TEXT(100),
    [Sigormark1]           TEXT(100),
    [Sigormark2]           TEXT(100),
    [Witness1]             TEXT(100),
    [Witness1Familyref]    TEXT(50),
    [Witness1Personalref]  TEXT(50),
    [Witness2]             TEXT(100),
    [Witness2Familyref]    TEXT(50),
    [Witness2Personalref]  TEXT(50),
    [Witness3]             TEXT(100),
    [Witness3Familyref]    TEXT(50),
    [Witness3Personalref]  TEXT(50),
    [Witness4]             TEXT(100),
    [Witness4Familyref]    TEXT(50),
    [Witness4Personalref]  TEXT(50),
    [Dated]                TEXT(20),
    [Relative]             TEXT(80),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [MarriageCatholic_Uniquekey] ON [MarriageCatholic] ([Uniquekey]);
CREATE INDEX [MarriageCatholic_SurnameForenameYear] ON [MarriageCatholic] ([Surname], [Forename], [Year]);

-- ID: Irish death register entry (window DCertIRE).
CREATE TABLE [DeathCertificate] (
    [Uniquekey]            LONG,
    [Number]               TEXT(30),
    [Registrationdistrict] TEXT(255),
    [Year]                 TEXT(10),
    [Subdistrict]          TEXT(255),
    [Fullcounty]           TEXT(255),
    [County]               TEXT(50),
    [Supregdistrict]       TEXT(255),
    [Regdistrict]          TEXT(255),
    [Whendied]             TEXT(20),
    [Wheredied]            TEXT(255),
    [Forename]             TEXT(100),
    [Surname]              TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Sex]                  TEXT(10),
    [Condition]            TEXT(100),
    [Age]                  TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Causedeath]           TEXT(255),
    [Informant]            TEXT(255),
    [InformantFamilyref]   TEXT(50),
    [InformantPersonalref] TEXT(50),
    [Whenreg]              TEXT(20),
    [Signatureregistrar]   TEXT(100),
    [Relative]             TEXT(80),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [DeathCertificate_Uniquekey] ON [DeathCertificate] ([Uniquekey]);
CREATE INDEX [DeathCertificate_SurnameForenameYear] ON [DeathCertificate] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: BirthIndexQuery
Select * from BirthIndex ORDER BY [Surname], [Forename], [Year], [Quarter];
-- query: ReportBirthIndex
Select * from BirthIndex;

-- query: MarriageIndexQuery
Select * from MarriageIndex ORDER BY [Surname], [Forename], [Year], [Quarter];
-- query: ReportMarriageIndex
Select * from MarriageIndex;

-- query: DeathIndexQuery
Select * from DeathIndex ORDER BY [Surname], [Forename], [Year], [Quarter];
-- query: ReportDeathIndex
Select * from DeathIndex;

-- query: BirthCertificateQuery
Select * from BirthCertificate ORDER BY [Surname], [Forename], [Year];
-- query: ReportBirthCertificate
Select * from BirthCertificate;

-- query: MarriageCofIQuery
Select * from MarriageCofI ORDER BY [Surname], [Forename], [Year];
-- query: ReportMarriageCofI
Select * from MarriageCofI;

-- query: MarriageCatholicQuery
Select * from MarriageCatholic ORDER BY [Surname], [Forename], [Year];
-- query: ReportMarriageCatholic
Select * from MarriageCatholic;

-- query: DeathCertificateQuery
Select * from DeathCertificate ORDER BY [Surname], [Forename], [Year];
-- query: ReportDeathCertificate
Select * from DeathCertificate;
