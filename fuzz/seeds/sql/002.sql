CREATE TABLE [ActivityLog] (
    [Reference]     TEXT(10),
    [Date]          TEXT(20),
    [Activity]      TEXT(255),
    [Filereference] TEXT(50),
    [Pagereference] TEXT(50)
)