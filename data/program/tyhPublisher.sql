-- tyhPublisher.mdb: the published index (program folder)
-- Made with the published-index password; the master index window's Publish fills it.

-- The published entries; Publish drops this table and makes it again from the master index.
CREATE TABLE [PublishedIndex] (
    [Surname]             TEXT(255),
    [Forename]            TEXT(255),
    [Maidenname]          TEXT(255),
    [Age]                 TEXT(50),
    [Participant]         TEXT(255),
    [Year]                TEXT(10),
    [CalculatedBirthYear] SHORT,
    [Place]               TEXT(255),
    [County]              TEXT(100),
    [Sourcetype]          TEXT(255)
);

-- The one row of the publishing user; Publish replaces it.
CREATE TABLE [Author] (
    [Reguser]    TEXT(50),
    [Regaddress] TEXT(255),
    [Regtele]    TEXT(50),
    [Regfax]     TEXT(50),
    [Regemail]   TEXT(50)
);

-- The author row
INSERT INTO [Author] ([Reguser], [Regaddress], [Regtele], [Regfax], [Regemail]) VALUES ('', '', '', '', '');
