-- Gencivil.mdb: civil registration of England and Wales
-- Indexes (CX, CY, CZ) and certificates (CB, CM, CD).

-- CX: civil registration birth index of England and Wales (quarterly GRO index).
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

-- CY: civil registration marriage index of England and Wales. No Spousename field: the migration splits every SpouseSurname only when the table has none.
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

-- CZ: civil registration death index of England and Wales.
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

-- CB: birth certificate of England and Wales (window BCertUK).
CREATE TABLE [BirthCertificate] (
    [Uniquekey]             LONG,
    [Number]                TEXT(30),
    [Registrationdistrict]  TEXT(255),
    [Year]                  TEXT(10),
    [Quarter]               SHORT,
    [Volume]                TEXT(10),
    [Page]                  TEXT(10),
    [Subdistrict]           TEXT(255),
    [Fullcounty]            TEXT(255),
    [County]                TEXT(50),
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
    [Superintendent]        TEXT(100),
    [Witnessdate]           TEXT(20),
    [Relative]              TEXT(80),
    [Documentheld]          TEXT(50),
    [Dateseen]              TEXT(20),
    [Correspondent]         TEXT(50),
    [Flag]                  TEXT(1),
    [Notes]                 MEMO
);
CREATE INDEX [BirthCertificate_Uniquekey] ON [BirthCertificate] ([Uniquekey]);
CREATE INDEX [BirthCertificate_SurnameForenameYear] ON [BirthCertificate] ([Surname], [Forename], [Year]);

-- CM: marriage certificate of England and Wales (window MCertUK).
CREATE TABLE [MarriageCertificate] (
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
CREATE INDEX [MarriageCertificate_Uniquekey] ON [MarriageCertificate] ([Uniquekey]);
CREATE INDEX [MarriageCertificate_SurnameForenameYear] ON [MarriageCertificate] ([Surname], [Forename], [Year]);

-- CD: death certificate of England and Wales, both the pre-1969 and the 1969+ form (window DCertUK).
CREATE TABLE [DeathCertificate] (
    [Uniquekey]            LONG,
    [Number]               TEXT(30),
    [Regdistrict]          TEXT(255),
    [Year]                 TEXT(10),
    [Quarter]              SHORT,
    [Volume]               TEXT(10),
    [Page]                 TEXT(10),
    [Subdistrict]          TEXT(255),
    [Fullcounty]           TEXT(255),
    [Adminarea]            TEXT(255),
    [County]               TEXT(50),
    [Whendied]             TEXT(20),
    [Wheredied]            TEXT(255),
    [Forename]             TEXT(100),
    [Surname]              TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Maidenname]           TEXT(100),
    [Sex]                  TEXT(10),
    [Age]                  TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Birthdateplace]       TEXT(255),
    [Occupation]           TEXT(255),
    [Usualaddress]         TEXT(255),
    [Causedeath]           TEXT(255),
    [Informant]            TEXT(255),
    [InformantFamilyRef]   TEXT(50),
    [InformantPersonalRef] TEXT(50),
    [Qualification]        TEXT(255),
    [Informantaddress]     TEXT(255),
    [Sigofinformant]       TEXT(255),
    [Whenreg]              TEXT(20),
    [Signatureregistrar]   TEXT(100),
    [Superindendent]       TEXT(100),
    [Witnessdate]          TEXT(20),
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

-- query: MarriageCertificateQuery
Select * from MarriageCertificate ORDER BY [Surname], [Forename], [Year];
-- query: ReportMarriageCertificate
Select * from MarriageCertificate;

-- query: DeathCertificateQuery
Select * from DeathCertificate ORDER BY [Surname], [Forename], [Year];
-- query: ReportDeathCertificate
Select * from DeathCertificate;
