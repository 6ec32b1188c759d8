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
)