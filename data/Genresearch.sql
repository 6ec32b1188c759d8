-- Genresearch.mdb: research
-- Codes RA, RB, RC and RD.

-- RA: notes of research done: where, what was searched, what was found.
CREATE TABLE [ResearchNotes] (
    [Uniquekey]      LONG,
    [Date]           TEXT(20),
    [Repository]     TEXT(100),
    [Subject]        TEXT(100),
    [Surnames]       TEXT(255),
    [Sourcesearched] TEXT(255),
    [Iffound]        YESNO,
    [Result]         TEXT(255),
    [Year]           TEXT(10),
    [DocRef]         TEXT(100),
    [Correspondent]  TEXT(50),
    [Relative]       TEXT(80),
    [Flag]           TEXT(1),
    [Notes]          MEMO
);
CREATE INDEX [ResearchNotes_Uniquekey] ON [ResearchNotes] ([Uniquekey]);
CREATE INDEX [ResearchNotes_DateUniquekey] ON [ResearchNotes] ([Date], [Uniquekey]);

-- RB: research still to do.
CREATE TABLE [ToDoList] (
    [Uniquekey]     LONG,
    [Date]          TEXT(20),
    [Repository]    TEXT(100),
    [Task]          TEXT(255),
    [Note]          TEXT(255),
    [Priority]      TEXT(10),
    [Done]          YESNO,
    [Datedone]      TEXT(20),
    [Year]          TEXT(10),
    [Correspondent] TEXT(50),
    [Relative]      TEXT(80),
    [Flag]          TEXT(1),
    [Notes]         MEMO
);
CREATE INDEX [ToDoList_Uniquekey] ON [ToDoList] ([Uniquekey]);
CREATE INDEX [ToDoList_DateUniquekey] ON [ToDoList] ([Date], [Uniquekey]);

-- RC: the researcher's library of books, films, fiche and discs.
CREATE TABLE [Library] (
    [Uniquekey]         LONG,
    [Typeofresource]    TEXT(50),
    [Title]             TEXT(255),
    [Author]            TEXT(100),
    [Publisher]         TEXT(100),
    [Yearofpublication] TEXT(10),
    [Isbn]              TEXT(25),
    [Shelfreference]    TEXT(50),
    [Location]          TEXT(100),
    [Subject]           TEXT(100),
    [Note]              TEXT(255),
    [Year]              TEXT(10),
    [Relative]          TEXT(80),
    [Flag]              TEXT(1),
    [Notes]             MEMO
);
CREATE INDEX [Library_Uniquekey] ON [Library] ([Uniquekey]);
CREATE INDEX [Library_TitleUniquekey] ON [Library] ([Title], [Uniquekey]);

-- RD: names, places and periods of interest, one's own and other members'.
CREATE TABLE [MembersInterests] (
    [Uniquekey]      LONG,
    [Nameofinterest] TEXT(100),
    [Place]          TEXT(100),
    [County]         TEXT(50),
    [Periodfrom]     TEXT(10),
    [Periodto]       TEXT(10),
    [Membername]     TEXT(100),
    [Membernumber]   TEXT(25),
    [Society]        TEXT(100),
    [Contact]        TEXT(255),
    [Email]          TEXT(255),
    [Year]           TEXT(10),
    [Relative]       TEXT(80),
    [Flag]           TEXT(1),
    [Notes]          MEMO
);
CREATE INDEX [MembersInterests_Uniquekey] ON [MembersInterests] ([Uniquekey]);
CREATE INDEX [MembersInterests_NameofinterestUniquekey] ON [MembersInterests] ([Nameofinterest], [Uniquekey]);

-- Pictures of the records of this database, one row per record, joined by Uniquekey.
CREATE TABLE [Pictures] (
    [Uniquekey]    LONG,
    [Image]        LONGBINARY,
    [Imagecaption] TEXT(255),
    [Imageflag]    TEXT(1)
);
CREATE INDEX [Pictures_Uniquekey] ON [Pictures] ([Uniquekey]);

-- query: ResearchNotesQuery
Select * from ResearchNotes ORDER BY [Date], [Uniquekey];
-- query: ReportResearchNotes
Select * from ResearchNotes;

-- query: ToDoListQuery
Select * from ToDoList ORDER BY [Date], [Uniquekey];
-- query: ReportToDoList
Select * from ToDoList;

-- query: LibraryQuery
Select * from Library ORDER BY [Title], [Uniquekey];
-- query: ReportLibrary
Select * from Library;

-- query: MembersInterestsQuery
Select * from MembersInterests ORDER BY [Nameofinterest], [Uniquekey];
-- query: ReportMembersInterests
Select * from MembersInterests;
