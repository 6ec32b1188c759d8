-- Gencensus.mdb: census returns
-- England, Wales and Scotland (CP, C4 to C9, C0) and Ireland (I2 to I5, I0, I1).
-- The tables of England, Wales and Scotland are named by their census year.

-- CP: census returns and listings before 1841 (local enumerations, militia and population lists).
CREATE TABLE [Pre1841] (
    [Uniquekey]         LONG,
    [NameofCensus]      TEXT(100),
    [Householdref]      TEXT(50),
    [Year]              TEXT(10),
    [Place]             TEXT(100),
    [Parish]            TEXT(100),
    [County]            TEXT(50),
    [Address]           TEXT(255),
    [Fullname]          TEXT(100),
    [Forename]          TEXT(100),
    [Surname]           TEXT(50),
    [Familyref]         TEXT(50),
    [Personalref]       TEXT(50),
    [Age]               TEXT(12),
    [Sex]               TEXT(10),
    [Occupation]        TEXT(100),
    [Numberinhousehold] TEXT(10),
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
CREATE INDEX [Pre1841_Uniquekey] ON [Pre1841] ([Uniquekey]);
CREATE INDEX [Pre1841_Householdref] ON [Pre1841] ([Householdref]);
CREATE INDEX [Pre1841_SurnameForename] ON [Pre1841] ([Surname], [Forename]);

-- C4: census of England, Wales and Scotland, 1841.
CREATE TABLE [1841] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Insideoroutside]      TEXT(10),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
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
CREATE INDEX [1841_Uniquekey] ON [1841] ([Uniquekey]);
CREATE INDEX [1841_Householdref] ON [1841] ([Householdref]);
CREATE INDEX [1841_SurnameForename] ON [1841] ([Surname], [Forename]);

-- C5: census of England, Wales and Scotland, 1851.
CREATE TABLE [1851] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Relationtohead]       TEXT(50),
    [Condition]            TEXT(30),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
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
CREATE INDEX [1851_Uniquekey] ON [1851] ([Uniquekey]);
CREATE INDEX [1851_Householdref] ON [1851] ([Householdref]);
CREATE INDEX [1851_SurnameForename] ON [1851] ([Surname], [Forename]);

-- C6: census of England, Wales and Scotland, 1861.
CREATE TABLE [1861] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Relationtohead]       TEXT(50),
    [Condition]            TEXT(30),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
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
CREATE INDEX [1861_Uniquekey] ON [1861] ([Uniquekey]);
CREATE INDEX [1861_Householdref] ON [1861] ([Householdref]);
CREATE INDEX [1861_SurnameForename] ON [1861] ([Surname], [Forename]);

-- C7: census of England, Wales and Scotland, 1871.
CREATE TABLE [1871] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Relationtohead]       TEXT(50),
    [Condition]            TEXT(30),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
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
CREATE INDEX [1871_Uniquekey] ON [1871] ([Uniquekey]);
CREATE INDEX [1871_Householdref] ON [1871] ([Householdref]);
CREATE INDEX [1871_SurnameForename] ON [1871] ([Surname], [Forename]);

-- C8: census of England, Wales and Scotland, 1881.
CREATE TABLE [1881] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Relationtohead]       TEXT(50),
    [Condition]            TEXT(30),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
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
CREATE INDEX [1881_Uniquekey] ON [1881] ([Uniquekey]);
CREATE INDEX [1881_Householdref] ON [1881] ([Householdref]);
CREATE INDEX [1881_SurnameForename] ON [1881] ([Surname], [Forename]);

-- C9: census of England, Wales and Scotland, 1891.
CREATE TABLE [1891] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Relationtohead]       TEXT(50),
    [Condition]            TEXT(30),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Employment]           TEXT(50),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
    [Roomsoccupied]        TEXT(10),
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
CREATE INDEX [1891_Uniquekey] ON [1891] ([Uniquekey]);
CREATE INDEX [1891_Householdref] ON [1891] ([Householdref]);
CREATE INDEX [1891_SurnameForename] ON [1891] ([Surname], [Forename]);

-- C0: census of England, Wales and Scotland, 1901.
CREATE TABLE [1901] (
    [Uniquekey]            LONG,
    [Householdref]         TEXT(50),
    [Year]                 TEXT(10),
    [Pieceno]              TEXT(10),
    [Folio]                TEXT(10),
    [Page]                 TEXT(10),
    [Enumerationdistrict]  TEXT(10),
    [Schedule]             TEXT(10),
    [Registrationdistrict] TEXT(100),
    [Parish]               TEXT(100),
    [CityTownorVillage]    TEXT(100),
    [County]               TEXT(50),
    [Address]              TEXT(255),
    [Fullname]             TEXT(100),
    [Forename]             TEXT(100),
    [Surname]              TEXT(50),
    [Familyref]            TEXT(50),
    [Personalref]          TEXT(50),
    [Relationtohead]       TEXT(50),
    [Condition]            TEXT(30),
    [Ageformale]           TEXT(12),
    [Ageforfemale]         TEXT(12),
    [CalculatedBirthYear]  SHORT,
    [Occupation]           TEXT(255),
    [Employment]           TEXT(50),
    [Whereborn]            TEXT(255),
    [Blinddeafdumb]        TEXT(50),
    [Roomsoccupied]        TEXT(10),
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
CREATE INDEX [1901_Uniquekey] ON [1901] ([Uniquekey]);
CREATE INDEX [1901_Householdref] ON [1901] ([Householdref]);
CREATE INDEX [1901_SurnameForename] ON [1901] ([Surname], [Forename]);

-- I2: census of Ireland, 1821 (surviving fragments).
CREATE TABLE [Ireland1821] (
    [Uniquekey]           LONG,
    [Householdref]        TEXT(50),
    [Year]                TEXT(10),
    [County]              TEXT(50),
    [Barony]              TEXT(100),
    [Parish]              TEXT(100),
    [Townland]            TEXT(100),
    [Electoraldivision]   TEXT(100),
    [Housenumber]         TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Relationtohead]      TEXT(50),
    [Religion]            TEXT(50),
    [Read]                YESNO,
    [Write]               YESNO,
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Occupation]          TEXT(255),
    [Condition]           TEXT(30),
    [Yearsmarried]        TEXT(10),
    [Childrenborn]        TEXT(10),
    [Childrenliving]      TEXT(10),
    [Whereborn]           TEXT(255),
    [Irishspeaking]       YESNO,
    [Infirmities]         TEXT(50),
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
CREATE INDEX [Ireland1821_Uniquekey] ON [Ireland1821] ([Uniquekey]);
CREATE INDEX [Ireland1821_Householdref] ON [Ireland1821] ([Householdref]);
CREATE INDEX [Ireland1821_SurnameForename] ON [Ireland1821] ([Surname], [Forename]);

-- I3: census of Ireland, 1831 (surviving fragments).
CREATE TABLE [Ireland1831] (
    [Uniquekey]           LONG,
    [Householdref]        TEXT(50),
    [Year]                TEXT(10),
    [County]              TEXT(50),
    [Barony]              TEXT(100),
    [Parish]              TEXT(100),
    [Townland]            TEXT(100),
    [Electoraldivision]   TEXT(100),
    [Housenumber]         TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Relationtohead]      TEXT(50),
    [Religion]            TEXT(50),
    [Read]                YESNO,
    [Write]               YESNO,
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Occupation]          TEXT(255),
    [Condition]           TEXT(30),
    [Yearsmarried]        TEXT(10),
    [Childrenborn]        TEXT(10),
    [Childrenliving]      TEXT(10),
    [Whereborn]           TEXT(255),
    [Irishspeaking]       YESNO,
    [Infirmities]         TEXT(50),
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
CREATE INDEX [Ireland1831_Uniquekey] ON [Ireland1831] ([Uniquekey]);
CREATE INDEX [Ireland1831_Householdref] ON [Ireland1831] ([Householdref]);
CREATE INDEX [Ireland1831_SurnameForename] ON [Ireland1831] ([Surname], [Forename]);

-- I4: census of Ireland, 1841 (surviving fragments).
CREATE TABLE [Ireland1841] (
    [Uniquekey]           LONG,
    [Householdref]        TEXT(50),
    [Year]                TEXT(10),
    [County]              TEXT(50),
    [Barony]              TEXT(100),
    [Parish]              TEXT(100),
    [Townland]            TEXT(100),
    [Electoraldivision]   TEXT(100),
    [Housenumber]         TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Relationtohead]      TEXT(50),
    [Religion]            TEXT(50),
    [Read]                YESNO,
    [Write]               YESNO,
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Occupation]          TEXT(255),
    [Condition]           TEXT(30),
    [Yearsmarried]        TEXT(10),
    [Childrenborn]        TEXT(10),
    [Childrenliving]      TEXT(10),
    [Whereborn]           TEXT(255),
    [Irishspeaking]       YESNO,
    [Infirmities]         TEXT(50),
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
CREATE INDEX [Ireland1841_Uniquekey] ON [Ireland1841] ([Uniquekey]);
CREATE INDEX [Ireland1841_Householdref] ON [Ireland1841] ([Householdref]);
CREATE INDEX [Ireland1841_SurnameForename] ON [Ireland1841] ([Surname], [Forename]);

-- I5: census of Ireland, 1851 (surviving fragments).
CREATE TABLE [Ireland1851] (
    [Uniquekey]           LONG,
    [Householdref]        TEXT(50),
    [Year]                TEXT(10),
    [County]              TEXT(50),
    [Barony]              TEXT(100),
    [Parish]              TEXT(100),
    [Townland]            TEXT(100),
    [Electoraldivision]   TEXT(100),
    [Housenumber]         TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Relationtohead]      TEXT(50),
    [Religion]            TEXT(50),
    [Read]                YESNO,
    [Write]               YESNO,
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Occupation]          TEXT(255),
    [Condition]           TEXT(30),
    [Yearsmarried]        TEXT(10),
    [Childrenborn]        TEXT(10),
    [Childrenliving]      TEXT(10),
    [Whereborn]           TEXT(255),
    [Irishspeaking]       YESNO,
    [Infirmities]         TEXT(50),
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
CREATE INDEX [Ireland1851_Uniquekey] ON [Ireland1851] ([Uniquekey]);
CREATE INDEX [Ireland1851_Householdref] ON [Ireland1851] ([Householdref]);
CREATE INDEX [Ireland1851_SurnameForename] ON [Ireland1851] ([Surname], [Forename]);

-- I0: census of Ireland, 1901.
CREATE TABLE [Ireland1901] (
    [Uniquekey]           LONG,
    [Householdref]        TEXT(50),
    [Year]                TEXT(10),
    [County]              TEXT(50),
    [Barony]              TEXT(100),
    [Parish]              TEXT(100),
    [Townland]            TEXT(100),
    [Electoraldivision]   TEXT(100),
    [Housenumber]         TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Relationtohead]      TEXT(50),
    [Religion]            TEXT(50),
    [Read]                YESNO,
    [Write]               YESNO,
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Occupation]          TEXT(255),
    [Condition]           TEXT(30),
    [Yearsmarried]        TEXT(10),
    [Childrenborn]        TEXT(10),
    [Childrenliving]      TEXT(10),
    [Whereborn]           TEXT(255),
    [Irishspeaking]       YESNO,
    [Infirmities]         TEXT(50),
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
CREATE INDEX [Ireland1901_Uniquekey] ON [Ireland1901] ([Uniquekey]);
CREATE INDEX [Ireland1901_Householdref] ON [Ireland1901] ([Householdref]);
CREATE INDEX [Ireland1901_SurnameForename] ON [Ireland1901] ([Surname], [Forename]);

-- I1: census of Ireland, 1911.
CREATE TABLE [Ireland1911] (
    [Uniquekey]           LONG,
    [Householdref]        TEXT(50),
    [Year]                TEXT(10),
    [County]              TEXT(50),
    [Barony]              TEXT(100),
    [Parish]              TEXT(100),
    [Townland]            TEXT(100),
    [Electoraldivision]   TEXT(100),
    [Housenumber]         TEXT(10),
    [Fullname]            TEXT(100),
    [Forename]            TEXT(100),
    [Surname]             TEXT(50),
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Relationtohead]      TEXT(50),
    [Religion]            TEXT(50),
    [Read]                YESNO,
    [Write]               YESNO,
    [Age]                 TEXT(12),
    [CalculatedBirthYear] SHORT,
    [Sex]                 TEXT(10),
    [Occupation]          TEXT(255),
    [Condition]           TEXT(30),
    [Yearsmarried]        TEXT(10),
    [Childrenborn]        TEXT(10),
    [Childrenliving]      TEXT(10),
    [Whereborn]           TEXT(255),
    [Irishspeaking]       YESNO,
    [Infirmities]         TEXT(50),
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
CREATE INDEX [Ireland1911_Uniquekey] ON [Ireland1911] ([Uniquekey]);
CREATE INDEX [Ireland1911_Householdref] ON [Ireland1911] ([Householdref]);
CREATE INDEX [Ireland1911_SurnameForename] ON [Ireland1911] ([Surname], [Forename]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: Pre1841Query
Select * from Pre1841 ORDER BY [Uniquekey];
-- query: ReportPre1841
Select * from Pre1841;

-- query: 1841Query
Select * from 1841 ORDER BY [Uniquekey];
-- query: Report1841
Select * from 1841;

-- query: 1851Query
Select * from 1851 ORDER BY [Uniquekey];
-- query: Report1851
Select * from 1851;

-- query: 1861Query
Select * from 1861 ORDER BY [Uniquekey];
-- query: Report1861
Select * from 1861;

-- query: 1871Query
Select * from 1871 ORDER BY [Uniquekey];
-- query: Report1871
Select * from 1871;

-- query: 1881Query
Select * from 1881 ORDER BY [Uniquekey];
-- query: Report1881
Select * from 1881;

-- query: 1891Query
Select * from 1891 ORDER BY [Uniquekey];
-- query: Report1891
Select * from 1891;

-- query: 1901Query
Select * from 1901 ORDER BY [Uniquekey];
-- query: Report1901
Select * from 1901;

-- query: Ireland1821Query
Select * from Ireland1821 ORDER BY [Uniquekey];
-- query: ReportIreland1821
Select * from Ireland1821;

-- query: Ireland1831Query
Select * from Ireland1831 ORDER BY [Uniquekey];
-- query: ReportIreland1831
Select * from Ireland1831;

-- query: Ireland1841Query
Select * from Ireland1841 ORDER BY [Uniquekey];
-- query: ReportIreland1841
Select * from Ireland1841;

-- query: Ireland1851Query
Select * from Ireland1851 ORDER BY [Uniquekey];
-- query: ReportIreland1851
Select * from Ireland1851;

-- query: Ireland1901Query
Select * from Ireland1901 ORDER BY [Uniquekey];
-- query: ReportIreland1901
Select * from Ireland1901;

-- query: Ireland1911Query
Select * from Ireland1911 ORDER BY [Uniquekey];
-- query: ReportIreland1911
Select * from Ireland1911;
