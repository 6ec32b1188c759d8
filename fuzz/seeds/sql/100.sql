CREATE TABLE [OtherSources] (
    [Uniquekey]      LONG,
    [NameofSource]   TEXT(100),
    [Place]          TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Dateofdocument] TEXT(20),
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
)