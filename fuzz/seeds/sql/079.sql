CREATE TABLE [ChurchMI] (
    [Uniquekey]      LONG,
    [Church]         TEXT(100),
    [VillageorTown]  TEXT(100),
    [County]         TEXT(50),
    [Year]           TEXT(10),
    [Typeofmemorial] TEXT(50),
    [Generalinfo]    TEXT(255),
    [Inscription]    MEMO,
    [Repository]     TEXT(100),
    [DocRef]         TEXT(100),
    [Documentheld]   TEXT(50),
    [Dateseen]       TEXT(20),
    [Correspondent]  TEXT(50),
    [Relative]       TEXT(80),
    [Flag]           TEXT(1),
    [Notes]          MEMO
)