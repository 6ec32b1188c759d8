-- Zavudedud.mdb: parish registers
-- Baptisms, burials, banns, parish chest and marriages (PR, PY, PZ, PT, BA, BB, BC, BD).

-- PR: parish register and bishop's transcript baptisms. Fatherforename and Motherforename are the forename columns of older layouts; Fathername/Mothername with the hidden surname columns replace them.
CREATE TABLE [Baptism] (
    [Uniquekey]           LONG,
    [PRorBT]              TEXT(2),
    [ChurchorChapel]      TEXT(100),
    [VillageorTown]       TEXT(100),
    [County]              TEXT(50),
    [Year]                TEXT(10),
    [DateofBaptism]       TEXT(20),
    [DateofBirth]         TEXT(20),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Sex]                 TEXT(10),
    [Illegitamacy]        TEXT(15),
    [Fathername]          TEXT(100),
    [Fatherforename]      TEXT(100),
    [Fathersurname]       TEXT(50),
    [FatherFamilyref]     TEXT(50),
    [FatherPersonalref]   TEXT(50),
    [Fatheroccupation]    TEXT(100),
    [Mothername]          TEXT(100),
    [Motherforename]      TEXT(100),
    [Mothersurname]       TEXT(50),
    [MotherMaidenname]    TEXT(50),
    [MotherFamilyref]     TEXT(50),
    [MotherPersonalref]   TEXT(50),
    [Abode]               TEXT(255),
    [Otherinfo]           TEXT(255),
    [Witness1name]        TEXT(100),
    [Witness1Familyref]   TEXT(50),
    [Witness1Personalref] TEXT(50),
    [Witness2name]        TEXT(100),
    [Witness2Familyref]   TEXT(50),
    [Witness2Personalref] TEXT(50),
    [Officiant]           TEXT(100),
    [Repository]          TEXT(100),
    [DocRef]              TEXT(100),
    [Documentheld]        TEXT(50),
    [Dateseen]            TEXT(20),
    [Correspondent]       TEXT(50),
    [Relative]            TEXT(80),
    [Flag]                TEXT(1),
    [Notes]               MEMO
);
CREATE INDEX [Baptism_Uniquekey] ON [Baptism] ([Uniquekey]);
CREATE INDEX [Baptism_SurnameForenameYear] ON [Baptism] ([Surname], [Forename], [Year]);

-- PY: parish register and bishop's transcript burials. Fatherforename, Motherforename and Spouseforename are the forename columns of older layouts.
CREATE TABLE [Burials] (
    [Uniquekey]            LONG,
    [PRorBT]               TEXT(2),
    [ChurchorChapel]       TEXT(100),
    [VillageorTown]        TEXT(100),
    [County]               TEXT(50),
    [Year]                 TEXT(10),
    [DateofBurial]         TEXT(20),
    [DateofDeath]          TEXT(20),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Age]                  TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Age1]                 TEXT(12),
    [CalculatedBirthYear1] SHORT,
    [Age2]                 TEXT(12),
    [CalculatedBirthYear2] SHORT,
    [Abode]                TEXT(255),
    [Occupation]           TEXT(100),
    [Condition]            TEXT(30),
    [Fathername]           TEXT(100),
    [Fatherforename]       TEXT(100),
    [Fathersurname]        TEXT(50),
    [FatherFamilyref]      TEXT(50),
    [FatherPersonalref]    TEXT(50),
    [Mothername]           TEXT(100),
    [Motherforename]       TEXT(100),
    [Mothersurname]        TEXT(50),
    [MotherFamilyref]      TEXT(50),
    [MotherPersonalref]    TEXT(50),
    [Spousename]           TEXT(100),
    [Spouseforename]       TEXT(100),
    [Spousesurname]        TEXT(50),
    [SpouseFamilyref]      TEXT(50),
    [SpousePersonalref]    TEXT(50),
    [Causeofdeath]         TEXT(255),
    [Officiant]            TEXT(100),
    [Repository]           TEXT(100),
    [DocRef]               TEXT(100),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Relative]             TEXT(80),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [Burials_Uniquekey] ON [Burials] ([Uniquekey]);
CREATE INDEX [Burials_SurnameForenameYear] ON [Burials] ([Surname], [Forename], [Year]);

-- PZ: banns of marriage (window frmBanns).
CREATE TABLE [Banns] (
    [Uniquekey]            LONG,
    [ChurchorChapel]       TEXT(100),
    [VillageorTown]        TEXT(100),
    [County]               TEXT(50),
    [Year]                 TEXT(10),
    [Surname]              TEXT(100),
    [Forename]             TEXT(100),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Condition]            TEXT(30),
    [Residence]            TEXT(100),
    [Surname1]             TEXT(100),
    [Forename1]            TEXT(100),
    [Forename1Familyref]   TEXT(50),
    [Forename1Personalref] TEXT(50),
    [Condition1]           TEXT(30),
    [Residence1]           TEXT(100),
    [Relative1]            TEXT(80),
    [PubDate1]             TEXT(20),
    [PubBy1]               TEXT(50),
    [PubDate2]             TEXT(20),
    [PubBy2]               TEXT(50),
    [PubDate3]             TEXT(20),
    [PubBy3]               TEXT(50),
    [DocRef]               TEXT(100),
    [Relative]             TEXT(80),
    [Documentheld]         TEXT(50),
    [Dateseen]             TEXT(20),
    [Correspondent]        TEXT(50),
    [Flag]                 TEXT(1),
    [Notes]                MEMO
);
CREATE INDEX [Banns_Uniquekey] ON [Banns] ([Uniquekey]);
CREATE INDEX [Banns_SurnameForenameYear] ON [Banns] ([Surname], [Forename], [Year]);

-- PT: parish chest records (settlement, removal, bastardy, vestry and overseers' papers).
CREATE TABLE [ParishChest] (
    [Uniquekey]      LONG,
    [TypeofRecord]   TEXT(100),
    [Parish]         TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Fullname]       TEXT(100),
    [Forename]       TEXT(100),
    [Surname]        TEXT(50),
    [Familyref]      TEXT(50),
    [Personalref]    TEXT(50),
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
CREATE INDEX [ParishChest_Uniquekey] ON [ParishChest] ([Uniquekey]);
CREATE INDEX [ParishChest_YearUniquekey] ON [ParishChest] ([Year], [Uniquekey]);

-- BA: parish marriages before 1754.
CREATE TABLE [MarriagePre1754] (
    [Uniquekey]           LONG,
    [PRorBT]              TEXT(2),
    [ChurchorChapel]      TEXT(100),
    [VillageorTown]       TEXT(100),
    [County]              TEXT(50),
    [Year]                TEXT(10),
    [Date]                TEXT(20),
    [Groomsname]          TEXT(100),
    [GroomsFamilyref]     TEXT(50),
    [GroomsPersonalref]   TEXT(50),
    [Groomcondition]      TEXT(30),
    [Groomresidence]      TEXT(100),
    [Bridesname]          TEXT(100),
    [BridesFamilyref]     TEXT(50),
    [BridesPersonalref]   TEXT(50),
    [Bridecondition]      TEXT(30),
    [Brideresidence]      TEXT(100),
    [BannsorLicence]      TEXT(10),
    [Witness1name]        TEXT(100),
    [Witness1Familyref]   TEXT(50),
    [Witness1Personalref] TEXT(50),
    [Witness2name]        TEXT(100),
    [Witness2Familyref]   TEXT(50),
    [Witness2Personalref] TEXT(50),
    [Generalinfo]         TEXT(255),
    [OtherInfo]           TEXT(255),
    [Repository]          TEXT(100),
    [DocRef]              TEXT(100),
    [Documentheld]        TEXT(50),
    [Dateseen]            TEXT(20),
    [Correspondent]       TEXT(50),
    [Relative]            TEXT(80),
    [Flag]                TEXT(1),
    [Notes]               MEMO
);
CREATE INDEX [MarriagePre1754_Uniquekey] ON [MarriagePre1754] ([Uniquekey]);
CREATE INDEX [MarriagePre1754_YearGroomsname] ON [MarriagePre1754] ([Year], [Groomsname]);

-- BB: parish marriages 1754 to 1837 (window frmparmar).
CREATE TABLE [1754to1837Marriage] (
    [Uniquekey]           LONG,
    [PRorBT]              TEXT(2),
    [ChurchorChapel]      TEXT(100),
    [VillageorTown]       TEXT(100),
    [County]              TEXT(50),
    [Year]                TEXT(10),
    [GroomSurname]        TEXT(50),
    [GroomForename]       TEXT(100),
    [GroomFamilyref]      TEXT(50),
    [GroomPersonalref]    TEXT(50),
    [Groomoccupation]     TEXT(100),
    [Groomcondition]      TEXT(30),
    [Groomresidence]      TEXT(100),
    [BrideSurname]        TEXT(50),
    [BrideForename]       TEXT(100),
    [BrideFamilyref]      TEXT(50),
    [BridePersonalref]    TEXT(50),
    [Brideoccupation]     TEXT(100),
    [Bridecondition]      TEXT(30),
    [Brideresidence]      TEXT(100),
    [Relative1]           TEXT(80),
    [BannsorLicence]      TEXT(10),
    [ActualDate]          TEXT(20),
    [SigGroom]            TEXT(10),
    [ConsentOf]           TEXT(100),
    [SigBride]            TEXT(10),
    [PerformedBy]         TEXT(100),
    [Witness1name]        TEXT(100),
    [Witness1Familyref]   TEXT(50),
    [Witness1Personalref] TEXT(50),
    [Witness2name]        TEXT(100),
    [Witness2Familyref]   TEXT(50),
    [Witness2Personalref] TEXT(50),
    [Witness3name]        TEXT(100),
    [Witness3Familyref]   TEXT(50),
    [Witness3Personalref] TEXT(50),
    [Witness4name]        TEXT(100),
    [Witness4Familyref]   TEXT(50),
    [Witness4Personalref] TEXT(50),
    [DocRef]              TEXT(100),
    [Relative]            TEXT(80),
    [Documentheld]        TEXT(50),
    [Dateseen]            TEXT(20),
    [Correspondent]       TEXT(50),
    [Flag]                TEXT(1),
    [Notes]               MEMO
);
CREATE INDEX [1754to1837Marriage_Uniquekey] ON [1754to1837Marriage] ([Uniquekey]);
CREATE INDEX [1754to1837Marriage_GroomSurnameGroomForenameYear] ON [1754to1837Marriage] ([GroomSurname], [GroomForename], [Year]);

-- BC: parish marriages from 1837 (window MCertUK, same boxes as CM).
CREATE TABLE [Marriage1837on] (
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
CREATE INDEX [Marriage1837on_Uniquekey] ON [Marriage1837on] ([Uniquekey]);
CREATE INDEX [Marriage1837on_SurnameForenameYear] ON [Marriage1837on] ([Surname], [Forename], [Year]);

-- BD: entries of published and society marriage indexes; Nameofindex becomes the master index Sourcetype.
CREATE TABLE [MarriageIndexes] (
    [Uniquekey]         LONG,
    [Nameofindex]       TEXT(100),
    [Parish]            TEXT(100),
    [County]            TEXT(50),
    [Year]              TEXT(10),
    [Date]              TEXT(20),
    [Groomsname]        TEXT(100),
    [GroomsFamilyref]   TEXT(50),
    [GroomsPersonalref] TEXT(50),
    [Bridesname]        TEXT(100),
    [BridesFamilyref]   TEXT(50),
    [BridesPersonalref] TEXT(50),
    [BannsorLicence]    TEXT(10),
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
CREATE INDEX [MarriageIndexes_Uniquekey] ON [MarriageIndexes] ([Uniquekey]);
CREATE INDEX [MarriageIndexes_YearGroomsname] ON [MarriageIndexes] ([Year], [Groomsname]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: BaptismQuery
Select * from Baptism ORDER BY [Surname], [Forename], [Year];
-- query: ReportBaptism
Select * from Baptism;

-- query: BurialsQuery
Select * from Burials ORDER BY [Surname], [Forename], [Year];
-- query: ReportBurials
Select * from Burials;

-- query: BannsQuery
Select * from Banns ORDER BY [Surname], [Forename], [Year];
-- query: ReportBanns
Select * from Banns;

-- query: ParishChestQuery
Select * from ParishChest ORDER BY [Year], [Uniquekey];
-- query: ReportParishChest
Select * from ParishChest;

-- query: MarriagePre1754Query
Select * from MarriagePre1754 ORDER BY [Year], [Groomsname];
-- query: ReportMarriagePre1754
Select * from MarriagePre1754;

-- query: 1754to1837MarriageQuery
Select * from 1754to1837Marriage ORDER BY [GroomSurname], [GroomForename], [Year];
-- query: Report1754to1837Marriage
Select * from 1754to1837Marriage;

-- query: Marriage1837onQuery
Select * from Marriage1837on ORDER BY [Surname], [Forename], [Year];
-- query: ReportMarriage1837on
Select * from Marriage1837on;

-- query: MarriageIndexesQuery
Select * from MarriageIndexes ORDER BY [Year], [Groomsname];
-- query: ReportMarriageIndexes
Select * from MarriageIndexes;
