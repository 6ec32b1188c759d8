-- GenGedcom.mdb: GEDCOM data
-- Code GD.

-- GD: individuals read from or written to GEDCOM files. Event dates are GEDCOM date values (up to 35 characters), so they are not free-format date columns.
CREATE TABLE [Gedcom] (
    [Uniquekey]     LONG,
    [GedcomIDref]   TEXT(50),
    [Personalref]   TEXT(50),
    [Familyref]     TEXT(50),
    [Fullname]      TEXT(100),
    [Forename]      TEXT(100),
    [Surname]       TEXT(50),
    [SEX]           TEXT(10),
    [TITL]          TEXT(100),
    [OCCU]          TEXT(255),
    [PHON]          TEXT(50),
    [ADDR]          TEXT(255),
    [DIV]           TEXT(50),
    [Place]         TEXT(120),
    [County]        TEXT(50),
    [Year]          TEXT(10),
    [BIRTdate]      TEXT(35),
    [BIRTplace]     TEXT(120),
    [BIRTsource]    TEXT(255),
    [BAPLdate]      TEXT(35),
    [BAPLplace]     TEXT(120),
    [BAPLsource]    TEXT(255),
    [CHRdate]       TEXT(35),
    [CHRplace]      TEXT(120),
    [CHRsource]     TEXT(255),
    [DEATdate]      TEXT(35),
    [DEATplace]     TEXT(120),
    [DEATsource]    TEXT(255),
    [BURIdate]      TEXT(35),
    [BURIplace]     TEXT(120),
    [BURIsource]    TEXT(255),
    [MARRdate]      TEXT(35),
    [MARRplace]     TEXT(120),
    [MARRsource]    TEXT(255),
    [Generalinfo]   TEXT(255),
    [Repository]    TEXT(100),
    [DocRef]        TEXT(100),
    [Publication]   TEXT(255),
    [Dateseen]      TEXT(20),
    [Correspondent] TEXT(50),
    [Relative]      TEXT(80),
    [Flag]          TEXT(1),
    [Notes]         MEMO
);
CREATE INDEX [Gedcom_Uniquekey] ON [Gedcom] ([Uniquekey]);
CREATE INDEX [Gedcom_SurnameForenameYear] ON [Gedcom] ([Surname], [Forename], [Year]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: GedcomQuery
Select * from Gedcom ORDER BY [Surname], [Forename], [Year];
-- query: ReportGedcom
Select * from Gedcom;
