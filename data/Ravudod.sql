-- Ravudod.mdb: civil registration of Scotland
-- Indexes (SX, SY, SZ) and certificates (SB, SM, SD).

-- SX: statutory birth index of Scotland.
CREATE TABLE [BirthIndex] (
    [Uniquekey]         LONG,
    [Year]              TEXT(10),
    [Fullname]          TEXT(100),
    [Forename]          TEXT(100),
    [Surname]           TEXT(50),
    [Familyref]         TEXT(50),
    [Personalref]       TEXT(50),
    [MotherForename]    TEXT(100),
    [MotherMaidenname]  TEXT(50),
    [MotherFamilyref]   TEXT(50),
    [MotherPersonalref] TEXT(50),
    [Districtname]      TEXT(100),
    [Districtnumber]    TEXT(10),
    [Entrynumber]       TEXT(10),
    [County]            TEXT(50),
    [Timeofevent]       TEXT(14),
    [Repository]        TEXT(100),
    [DocRef]            TEXT(100),
    [Documentheld]      TEXT(50),
    [Dateseen]          TEXT(20),
    [Correspondent]     TEXT(50),
    [Relative]          TEXT(80),
    [Flag]              TEXT(1),
    [Notes]             MEMO
);
CREATE INDEX [BirthIndex_Uniquekey] ON [BirthIndex] ([Uniquekey]);
CREATE INDEX [BirthIndex_SurnameForenameYear] ON [BirthIndex] ([Surname], [Forename], [Year]);

-- SY: statutory marriage index of Scotland.
CREATE TABLE [MarriageIndex] (
    [Uniquekey]         LONG,
    [Year]              TEXT(10),
    [Fullname]          TEXT(100),
    [Forename]          TEXT(100),
    [Surname]           TEXT(50),
    [Familyref]         TEXT(50),
    [Personalref]       TEXT(50),
    [SpouseForename]    TEXT(100),
    [SpouseSurname]     TEXT(100),
    [SpouseFamilyref]   TEXT(50),
    [SpousePersonalref] TEXT(50),
    [Districtname]      TEXT(100),
    [Districtnumber]    TEXT(10),
    [Entrynumber]       TEXT(10),
    [County]            TEXT(50),
    [Timeofevent]       TEXT(14),
    [Repository]        TEXT(100),
    [DocRef]            TEXT(100),
    [Documentheld]      TEXT(50),
    [Dateseen]          TEXT(20),
    [Correspondent]     TEXT(50),
    [Relative]          TEXT(80),
    [Flag]              TEXT(1),
    [Notes]             MEMO
);
CREATE INDEX [MarriageIndex_Uniquekey] ON [MarriageIndex] ([Uniquekey]);
CREATE INDEX [MarriageIndex_SurnameForenameYear] ON [MarriageIndex] ([Surname], [Forename], [Year]);

-- SZ: statutory death index of Scotland; the mother's maiden surname is in MotherName.
CREATE TABLE [DeathIndex] (
    [Uniquekey]           LONG,
    [Year]                TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [MotherName]          TEXT(100),
    [MotherFamilyref]     TEXT(50),
    [MotherPersonalref]   TEXT(50),
    [Districtname]        TEXT(100),
    [Districtnumber]      TEXT(10),
    [Entrynumber]         TEXT(10),
    [County]              TEXT(50),
    [Timeofevent]         TEXT(14),
    [Repository]          TEXT(100),
    [DocRef]              TEXT(100),
    [Documentheld]        TEXT(50),
    [Dateseen]            TEXT(20),
    [Correspondent]       TEXT(50),
    [Relative]            TEXT(80),
    [Flag]                TEXT(1),
    [Notes]               MEMO
);
CREATE INDEX [DeathIndex_Uniquekey] ON [DeathIndex] ([Uniquekey]);
CREATE INDEX [DeathIndex_SurnameForenameYear] ON [DeathIndex] ([Surname], [Forename], [Year]);

-- SB: Scottish birth extract (window BCertSCO).
CREATE TABLE [BirthCertificate] (
    [Uniquekey]            LONG,
    [Number]               TEXT(30),
    [Year]                 TEXT(10),
    [Forename]             TEXT(100),
    [Surname]              TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Whenborn]             TEXT(20),
    [Timeofevent]          TEXT(14),
    [Whereborn]            TEXT(255),
    [Sex]                  TEXT(10),
    [Fathername]           TEXT(100),
    [Fatherrank]           TEXT(100),
    [FatherFamilyref]      TEXT(50),
    [FatherPersonalref]    TEXT(50),
    [Fatherdeceased]       YESNO,
    [Mothername]           TEXT(100),
    [Mothermaidenname]     TEXT(100),
    [MotherFamilyref]      TEXT(50),
    [MotherPersonalref]    TEXT(50),
    [Motherdeceased]       YESNO,
    [DatePlaceMarriage]    TEXT(255),
    [Informant]            TEXT(100),
    [Qualification]        TEXT(100),
    [Informantresidence]   TEXT(255),
    [InformantFamilyref]   TEXT(50),
    [InformantPersonalref] TEXT(50),
    [Whenwhereregistered]  TEXT(255),
    [Signatureregistrar]   TEXT(100),
    [Regdistrict]          TEXT(100),
    [Subdistrict]          TEXT(100),
    [Parish]               TEXT(100),
    [Cityorcounty]         TEXT(100),
    [Fullcounty]           TEXT(100),
    [County]               TEXT(50),
    [Regday]               TEXT(30),
    [Regmonth]             TEXT(30),
    [Regyear]              TEXT(10),
    [Registrar]            TEXT(100),
    [Officialstamp]        TEXT(255),
    [Relative]             TEXT(80),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [BirthCertificate_Uniquekey] ON [BirthCertificate] ([Uniquekey]);
CREATE INDEX [BirthCertificate_SurnameForenameYear] ON [BirthCertificate] ([Surname], [Forename], [Year]);

-- SM: Scottish marriage extract (window MCertSCO).
CREATE TABLE [MarriageCertificate] (
    [Uniquekey]            LONG,
    [Number]               TEXT(30),
    [Year]                 TEXT(10),
    [Whenmarried]          TEXT(20),
    [Timeofevent]          TEXT(14),
    [Wheremarried]         TEXT(255),
    [Howmarried]           TEXT(110),
    [Forename]             TEXT(100),
    [Surname]              TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Rank1]                TEXT(255),
    [Age1]                 TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Residence1]           TEXT(255),
    [Fathersname1]         TEXT(100),
    [Fathersrank1]         TEXT(100),
    [Father1Familyref]     TEXT(50),
    [Father1Personalref]   TEXT(50),
    [Father1deceased]      YESNO,
    [Mother1name]          TEXT(100),
    [Mother1Maidenname]    TEXT(50),
    [Mother1Familyref]     TEXT(50),
    [Mother1Personalref]   TEXT(50),
    [Mother1deceased]      YESNO,
    [Forename1]            TEXT(100),
    [Surname1]             TEXT(100),
    [Surname1Familyref]    TEXT(50),
    [Surname1Personalref]  TEXT(50),
    [Rank2]                TEXT(255),
    [Age2]                 TEXT(12),
    [CalculatedBirthYear1] SHORT,
    [Residence2]           TEXT(255),
    [Fathersname2]         TEXT(100),
    [Father2rank]          TEXT(100),
    [Father2Familyref]     TEXT(50),
    [Father2Personalref]   TEXT(50),
    [Father2deceased]      YESNO,
    [Mother2name]          TEXT(100),
    [Mother2Maidenname]    TEXT(50),
    [Mother2Familyref]     TEXT(50),
    [Mother2Personalref]   TEXT(50),
    [Mother2deceased]      YESNO,
    [Marriegedetails]      TEXT(255),
    [Witness1]             TEXT(100),
    [Witness1Residence]    TEXT(255),
    [Witness1Familyref]    TEXT(50),
    [Witness1Personalref]  TEXT(50),
    [Witness2]             TEXT(100),
    [Witness2Residence]    TEXT(255),
    [Witness2Familyref]    TEXT(50),
    [Witness2Personalref]  TEXT(50),
    [Whenwhereregistered]  TEXT(255),
    [Signatureregistrar]   TEXT(100),
    [Regdistrict]          TEXT(100),
    [Subdistrict]          TEXT(100),
    [Parish]               TEXT(100),
    [Cityorcounty]         TEXT(100),
    [Fullcounty]           TEXT(100),
    [County]               TEXT(50),
    [Regday]               TEXT(30),
    [Regmonth]             TEXT(30),
    [Regyear]              TEXT(10),
    [Relative]             TEXT(80),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [MarriageCertificate_Uniquekey] ON [MarriageCertificate] ([Uniquekey]);
CREATE INDEX [MarriageCertificate_SurnameForenameYear] ON [MarriageCertificate] ([Surname], [Forename], [Year]);

-- SD: Scottish death extract (window DCertSCO).
CREATE TABLE [DeathCertificate] (
    [Uniquekey]              LONG,
    [Regdistrict]            TEXT(100),
    [CityorBurgh]            TEXT(255),
    [Fullcounty]             TEXT(255),
    [County]                 TEXT(50),
    [Number]                 TEXT(30),
    [Year]                   TEXT(10),
    [Fullname]               TEXT(255),
    [Forename]               TEXT(100),
    [Surname]                TEXT(100),
    [Familyref]              TEXT(50),
    [Personalref]            TEXT(50),
    [Rank]                   TEXT(255),
    [Whendied]               TEXT(20),
    [Timeofevent]            TEXT(14),
    [Wheredied]              TEXT(255),
    [Sex]                    TEXT(10),
    [Age]                    TEXT(30),
    [CalculatedBirthYear]    SHORT,
    [Fathername]             TEXT(255),
    [Fatherrank]             TEXT(255),
    [FatherFamilyref]        TEXT(50),
    [FatherPersonalref]      TEXT(50),
    [Fatherdeceased]         YESNO,
    [MotherMaidenname]       TEXT(100),
    [MotherFamilyref]        TEXT(50),
    [MotherPersonalref]      TEXT(50),
    [Motherdeceased]         YESNO,
    [Causedeath]             TEXT(255),
    [Informant]              TEXT(255),
    [InformantQualification] TEXT(100),
    [InformantFamilyref]     TEXT(50),
    [InformantPersonalref]   TEXT(50),
    [Whenwherereg]           TEXT(255),
    [Signatureregistrar]     TEXT(100),
    [Regday]                 TEXT(30),
    [Regmonth]               TEXT(30),
    [Regyear]                TEXT(10),
    [Registrar]              TEXT(255),
    [Issuedname]             TEXT(255),
    [Issuedaddress]          TEXT(255),
    [Relationship]           TEXT(255),
    [Relative]               TEXT(80),
    [Documentheld]           TEXT(50),
    [Dateseen]               TEXT(20),
    [Correspondent]          TEXT(50),
    [Flag]                   TEXT(1),
    [Notes]                  MEMO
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
Select * from BirthIndex ORDER BY [Surname], [Forename], [Year];
-- query: ReportBirthIndex
Select * from BirthIndex;

-- query: MarriageIndexQuery
Select * from MarriageIndex ORDER BY [Surname], [Forename], [Year];
-- query: ReportMarriageIndex
Select * from MarriageIndex;

-- query: DeathIndexQuery
Select * from DeathIndex ORDER BY [Surname], [Forename], [Year];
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
