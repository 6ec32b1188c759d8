-- GenIGI.mdb: the IGI and the Vital Records Index
-- Codes IG, VF, VG, VD, VE, VA, VC and VB.

-- IG: International Genealogical Index entries; FMS holds the relatives as father/mother or spouse, MFHW says which.
CREATE TABLE [IGI] (
    [Uniquekey]         LONG,
    [Type]              TEXT(1),
    [Fullname]          TEXT(100),
    [Forename]          TEXT(100),
    [Surname]           TEXT(50),
    [Familyref]         TEXT(50),
    [Personalref]       TEXT(50),
    [Sex]               TEXT(10),
    [Date]              TEXT(20),
    [Year]              TEXT(10),
    [Townparish]        TEXT(100),
    [County]            TEXT(50),
    [Country]           TEXT(50),
    [FMS]               TEXT(255),
    [MFHW]              TEXT(1),
    [Fathername]        TEXT(100),
    [FatherFamilyref]   TEXT(50),
    [FatherPersonalref] TEXT(50),
    [Mothername]        TEXT(100),
    [MotherFamilyref]   TEXT(50),
    [MotherPersonalref] TEXT(50),
    [Spousename]        TEXT(100),
    [SpouseFamilyref]   TEXT(50),
    [SpousePersonalref] TEXT(50),
    [Batch]             TEXT(10),
    [Serialsheet]       TEXT(10),
    [Filmnumber]        TEXT(15),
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
CREATE INDEX [IGI_Uniquekey] ON [IGI] ([Uniquekey]);
CREATE INDEX [IGI_SurnameForenameYear] ON [IGI] ([Surname], [Forename], [Year]);

-- VF: Vital Records Index, British Isles, christenings and births.
CREATE TABLE [VRIBICHRBRTH] (
    [Uniquekey]                LONG,
    [ChrorBirth]               TEXT(15),
    [Fullname]                 TEXT(100),
    [Forename]                 TEXT(100),
    [Surname]                  TEXT(50),
    [Familyref]                TEXT(50),
    [Personalref]              TEXT(50),
    [Sex]                      TEXT(10),
    [Birthdate]                TEXT(20),
    [Chrdate]                  TEXT(20),
    [Year]                     TEXT(10),
    [Fathername]               TEXT(100),
    [FatherFamilyref]          TEXT(50),
    [FatherPersonalref]        TEXT(50),
    [Mothername]               TEXT(100),
    [MotherFamilyref]          TEXT(50),
    [MotherPersonalref]        TEXT(50),
    [MothersFather]            TEXT(100),
    [MothersFatherFamilyref]   TEXT(50),
    [MothersFatherPersonalref] TEXT(50),
    [Recordedin]               TEXT(255),
    [County]                   TEXT(50),
    [Dates]                    TEXT(20),
    [Source]                   TEXT(100),
    [Generalinfo]              TEXT(255),
    [Repository]               TEXT(100),
    [DocRef]                   TEXT(100),
    [Documentheld]             TEXT(50),
    [Dateseen]                 TEXT(20),
    [Correspondent]            TEXT(50),
    [Relative]                 TEXT(80),
    [Flag]                     TEXT(1),
    [Notes]                    MEMO
);
CREATE INDEX [VRIBICHRBRTH_Uniquekey] ON [VRIBICHRBRTH] ([Uniquekey]);
CREATE INDEX [VRIBICHRBRTH_SurnameForenameYear] ON [VRIBICHRBRTH] ([Surname], [Forename], [Year]);

-- VG: Vital Records Index, British Isles, marriages.
CREATE TABLE [VRIBIMARR] (
    [Uniquekey]                  LONG,
    [HusbandName]                TEXT(100),
    [HusbandForename]            TEXT(100),
    [HusbandSurname]             TEXT(50),
    [HusbandFamilyref]           TEXT(50),
    [HusbandPersonalref]         TEXT(50),
    [HusbandAge]                 TEXT(12),
    [HusbandCalculatedBirthYear] SHORT,
    [HusbandBirthPlace]          TEXT(100),
    [HusbandPreviouslyMarried]   TEXT(1),
    [HusbandsFather]             TEXT(100),
    [HusbandsFatherFamilyref]    TEXT(50),
    [HusbandsFatherPersonalref]  TEXT(50),
    [WifeName]                   TEXT(100),
    [WifeForename]               TEXT(100),
    [WifeSurname]                TEXT(50),
    [WifeFamilyref]              TEXT(50),
    [WifePersonalref]            TEXT(50),
    [WifeAge]                    TEXT(12),
    [WifeCalculatedBirthYear]    SHORT,
    [WifeBirthPlace]             TEXT(100),
    [WifePreviouslyMarried]      TEXT(1),
    [WifesFather]                TEXT(100),
    [WifesFatherFamilyref]       TEXT(50),
    [WifesFatherPersonalref]     TEXT(50),
    [Marriagedate]               TEXT(20),
    [Year]                       TEXT(10),
    [Parish]                     TEXT(255),
    [County]                     TEXT(50),
    [Dates]                      TEXT(20),
    [Source]                     TEXT(100),
    [Generalinfo]                TEXT(255),
    [Repository]                 TEXT(100),
    [DocRef]                     TEXT(100),
    [Documentheld]               TEXT(50),
    [Dateseen]                   TEXT(20),
    [Correspondent]              TEXT(50),
    [Relative]                   TEXT(80),
    [Flag]                       TEXT(1),
    [Notes]                      MEMO
);
CREATE INDEX [VRIBIMARR_Uniquekey] ON [VRIBIMARR] ([Uniquekey]);
CREATE INDEX [VRIBIMARR_HusbandSurnameHusbandForenameYear] ON [VRIBIMARR] ([HusbandSurname], [HusbandForename], [Year]);

-- VD: Vital Records Index, North America, christenings and births. The reader stores the county code in County, the feed reads State: both are here.
CREATE TABLE [VRINACHRBRTH] (
    [Uniquekey]                LONG,
    [ChrorBirth]               TEXT(15),
    [Fullname]                 TEXT(100),
    [Forename]                 TEXT(100),
    [Surname]                  TEXT(50),
    [Familyref]                TEXT(50),
    [Personalref]              TEXT(50),
    [Sex]                      TEXT(10),
    [Birthdate]                TEXT(20),
    [Chrdate]                  TEXT(20),
    [Year]                     TEXT(10),
    [Fathername]               TEXT(100),
    [FatherFamilyref]          TEXT(50),
    [FatherPersonalref]        TEXT(50),
    [Mothername]               TEXT(100),
    [MotherFamilyref]          TEXT(50),
    [MotherPersonalref]        TEXT(50),
    [MothersFather]            TEXT(100),
    [MothersFatherFamilyref]   TEXT(50),
    [MothersFatherPersonalref] TEXT(50),
    [Recordedin]               TEXT(255),
    [County]                   TEXT(50),
    [State]                    TEXT(50),
    [Dates]                    TEXT(20),
    [Source]                   TEXT(100),
    [Generalinfo]              TEXT(255),
    [Repository]               TEXT(100),
    [DocRef]                   TEXT(100),
    [Documentheld]             TEXT(50),
    [Dateseen]                 TEXT(20),
    [Correspondent]            TEXT(50),
    [Relative]                 TEXT(80),
    [Flag]                     TEXT(1),
    [Notes]                    MEMO
);
CREATE INDEX [VRINACHRBRTH_Uniquekey] ON [VRINACHRBRTH] ([Uniquekey]);
CREATE INDEX [VRINACHRBRTH_SurnameForenameYear] ON [VRINACHRBRTH] ([Surname], [Forename], [Year]);

-- VE: Vital Records Index, North America, marriages.
CREATE TABLE [VRINAMARR] (
    [Uniquekey]                  LONG,
    [HusbandName]                TEXT(100),
    [HusbandForename]            TEXT(100),
    [HusbandSurname]             TEXT(50),
    [HusbandFamilyref]           TEXT(50),
    [HusbandPersonalref]         TEXT(50),
    [HusbandAge]                 TEXT(12),
    [HusbandCalculatedBirthYear] SHORT,
    [HusbandBirthPlace]          TEXT(100),
    [HusbandPreviouslyMarried]   TEXT(1),
    [HusbandsFather]             TEXT(100),
    [HusbandsFatherFamilyref]    TEXT(50),
    [HusbandsFatherPersonalref]  TEXT(50),
    [HusbandsMother]             TEXT(100),
    [HusbandsMotherFamilyref]    TEXT(50),
    [HusbandsMotherPersonalref]  TEXT(50),
    [WifeName]                   TEXT(100),
    [WifeForename]               TEXT(100),
    [WifeSurname]                TEXT(50),
    [WifeFamilyref]              TEXT(50),
    [WifePersonalref]            TEXT(50),
    [WifeAge]                    TEXT(12),
    [WifeCalculatedBirthYear]    SHORT,
    [WifeBirthPlace]             TEXT(100),
    [WifePreviouslyMarried]      TEXT(1),
    [WifesFather]                TEXT(100),
    [WifesFatherFamilyref]       TEXT(50),
    [WifesFatherPersonalref]     TEXT(50),
    [WifesMother]                TEXT(100),
    [WifesMotherFamilyref]       TEXT(50),
    [WifesMotherPersonalref]     TEXT(50),
    [Marriagedate]               TEXT(20),
    [Year]                       TEXT(10),
    [Parish]                     TEXT(255),
    [County]                     TEXT(50),
    [State]                      TEXT(50),
    [Dates]                      TEXT(20),
    [Source]                     TEXT(100),
    [Generalinfo]                TEXT(255),
    [Repository]                 TEXT(100),
    [DocRef]                     TEXT(100),
    [Documentheld]               TEXT(50),
    [Dateseen]                   TEXT(20),
    [Correspondent]              TEXT(50),
    [Relative]                   TEXT(80),
    [Flag]                       TEXT(1),
    [Notes]                      MEMO
);
CREATE INDEX [VRINAMARR_Uniquekey] ON [VRINAMARR] ([Uniquekey]);
CREATE INDEX [VRINAMARR_HusbandSurnameHusbandForenameYear] ON [VRINAMARR] ([HusbandSurname], [HusbandForename], [Year]);

-- VA: Vital Records Index, Australia, christenings and births.
CREATE TABLE [VRIAUCHRBRTH] (
    [Uniquekey]                LONG,
    [ChrorBirth]               TEXT(15),
    [Fullname]                 TEXT(100),
    [Forename]                 TEXT(100),
    [Surname]                  TEXT(50),
    [Familyref]                TEXT(50),
    [Personalref]              TEXT(50),
    [Year]                     TEXT(10),
    [Fathername]               TEXT(100),
    [FatherFamilyref]          TEXT(50),
    [FatherPersonalref]        TEXT(50),
    [Mothername]               TEXT(100),
    [MotherFamilyref]          TEXT(50),
    [MotherPersonalref]        TEXT(50),
    [MothersFather]            TEXT(100),
    [MothersFatherFamilyref]   TEXT(50),
    [MothersFatherPersonalref] TEXT(50),
    [Spousename]               TEXT(100),
    [Parish]                   TEXT(255),
    [Regstate]                 TEXT(50),
    [Refnumber]                TEXT(50),
    [Birthplace]               TEXT(100),
    [Generalinfo]              TEXT(255),
    [Repository]               TEXT(100),
    [DocRef]                   TEXT(100),
    [Documentheld]             TEXT(50),
    [Dateseen]                 TEXT(20),
    [Correspondent]            TEXT(50),
    [Relative]                 TEXT(80),
    [Flag]                     TEXT(1),
    [Notes]                    MEMO
);
CREATE INDEX [VRIAUCHRBRTH_Uniquekey] ON [VRIAUCHRBRTH] ([Uniquekey]);
CREATE INDEX [VRIAUCHRBRTH_SurnameForenameYear] ON [VRIAUCHRBRTH] ([Surname], [Forename], [Year]);

-- VC: Vital Records Index, Australia, marriages. The reader stores the spouse in Spousename, the feed splits Spouse: both are here.
CREATE TABLE [VRIAUMARR] (
    [Uniquekey]           LONG,
    [HusbandName]         TEXT(100),
    [HusbandForename]     TEXT(100),
    [HusbandSurname]      TEXT(50),
    [HusbandFamilyref]    TEXT(50),
    [HusbandPersonalref]  TEXT(50),
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Spouse]              TEXT(100),
    [Spousename]          TEXT(100),
    [SpouseFamilyref]     TEXT(50),
    [SpousePersonalref]   TEXT(50),
    [Fathername]          TEXT(100),
    [Mothername]          TEXT(100),
    [Year]                TEXT(10),
    [IndexYear]           TEXT(10),
    [Parish]              TEXT(255),
    [Regstate]            TEXT(50),
    [Refnumber]           TEXT(50),
    [Birthplace]          TEXT(100),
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
CREATE INDEX [VRIAUMARR_Uniquekey] ON [VRIAUMARR] ([Uniquekey]);
CREATE INDEX [VRIAUMARR_HusbandSurnameHusbandForenameYear] ON [VRIAUMARR] ([HusbandSurname], [HusbandForename], [Year]);

-- VB: Vital Records Index, Australia, deaths.
CREATE TABLE [VRIAUDEATH] (
    [Uniquekey]           LONG,
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Year]                TEXT(10),
    [Fathername]          TEXT(100),
    [FatherFamilyref]     TEXT(50),
    [FatherPersonalref]   TEXT(50),
    [Mothername]          TEXT(100),
    [MotherFamilyref]     TEXT(50),
    [MotherPersonalref]   TEXT(50),
    [Spousename]          TEXT(100),
    [SpouseFamilyref]     TEXT(50),
    [SpousePersonalref]   TEXT(50),
    [Parish]              TEXT(255),
    [Regstate]            TEXT(50),
    [Refnumber]           TEXT(50),
    [Birthplace]          TEXT(100),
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
CREATE INDEX [VRIAUDEATH_Uniquekey] ON [VRIAUDEATH] ([Uniquekey]);
CREATE INDEX [VRIAUDEATH_SurnameForenameYear] ON [VRIAUDEATH] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: IGIQuery
Select * from IGI ORDER BY [Surname], [Forename], [Year];
-- query: ReportIGI
Select * from IGI;

-- query: VRIBICHRBRTHQuery
Select * from VRIBICHRBRTH ORDER BY [Surname], [Forename], [Year];
-- query: ReportVRIBICHRBRTH
Select * from VRIBICHRBRTH;

-- query: VRIBIMARRQuery
Select * from VRIBIMARR ORDER BY [HusbandSurname], [HusbandForename], [Year];
-- query: ReportVRIBIMARR
Select * from VRIBIMARR;

-- query: VRINACHRBRTHQuery
Select * from VRINACHRBRTH ORDER BY [Surname], [Forename], [Year];
-- query: ReportVRINACHRBRTH
Select * from VRINACHRBRTH;

-- query: VRINAMARRQuery
Select * from VRINAMARR ORDER BY [HusbandSurname], [HusbandForename], [Year];
-- query: ReportVRINAMARR
Select * from VRINAMARR;

-- query: VRIAUCHRBRTHQuery
Select * from VRIAUCHRBRTH ORDER BY [Surname], [Forename], [Year];
-- query: ReportVRIAUCHRBRTH
Select * from VRIAUCHRBRTH;

-- query: VRIAUMARRQuery
Select * from VRIAUMARR ORDER BY [HusbandSurname], [HusbandForename], [Year];
-- query: ReportVRIAUMARR
Select * from VRIAUMARR;

-- query: VRIAUDEATHQuery
Select * from VRIAUDEATH ORDER BY [Surname], [Forename], [Year];
-- query: ReportVRIAUDEATH
Select * from VRIAUDEATH;
