-- GenPictures.mdb: pictures and images
-- Code JM.

-- JM: pictures and images; the picture itself is the record's row in Pictures.
CREATE TABLE [Images] (
    [Uniquekey]      LONG,
    [Imageflag]      TEXT(1),
    [Place]          TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
    [Subject]        TEXT(255),
    [Generalinfo]    TEXT(255),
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
CREATE INDEX [Images_Uniquekey] ON [Images] ([Uniquekey]);
CREATE INDEX [Images_YearUniquekey] ON [Images] ([Year], [Uniquekey]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: ImagesQuery
Select * from Images ORDER BY [Year], [Uniquekey];
-- query: ReportImages
Select * from Images;
