-- Deruzir.mdb: the address book
-- Correspondents (AC) and their activity log (AC1), the address book (AB) and its activities.

-- AC: correspondents; Reference is the key, and Organisation holds surname and forenames.
CREATE TABLE [Correspondents] (
    [Reference]     TEXT(10),
    [Organisation]  TEXT(255),
    [Contactname]   TEXT(255),
    [Contactname1]  TEXT(255),
    [Address1]      TEXT(100),
    [Address2]      TEXT(100),
    [Address3]      TEXT(100),
    [Town]          TEXT(100),
    [County]        TEXT(100),
    [Postcode]      TEXT(50),
    [Country]       TEXT(100),
    [Telephone]     TEXT(100),
    [Fax]           TEXT(100),
    [Email]         TEXT(255),
    [Notes]         MEMO,
    [SelectToPrint] YESNO
);
CREATE UNIQUE INDEX [Correspondents_Reference] ON [Correspondents] ([Reference]);
CREATE INDEX [Correspondents_OrganisationReference] ON [Correspondents] ([Organisation], [Reference]);

-- AC1: the correspondents' activities, joined to Correspondents by Reference.
CREATE TABLE [ActivityLog] (
    [Reference]     TEXT(10),
    [Date]          TEXT(20),
    [Activity]      TEXT(255),
    [Filereference] TEXT(50),
    [Pagereference] TEXT(50)
);
CREATE INDEX [ActivityLog_ReferenceDate] ON [ActivityLog] ([Reference], [Date]);

-- AB: address book entries; Reference is the key.
CREATE TABLE [Addressbook] (
    [Reference]     TEXT(10),
    [Organisation]  TEXT(255),
    [Contactname]   TEXT(255),
    [Address1]      TEXT(100),
    [Address2]      TEXT(100),
    [Address3]      TEXT(100),
    [Town]          TEXT(100),
    [County]        TEXT(100),
    [Postcode]      TEXT(50),
    [Country]       TEXT(100),
    [Telephone]     TEXT(100),
    [Fax]           TEXT(100),
    [Email]         TEXT(255),
    [Notes]         MEMO,
    [SelectToPrint] YESNO
);
CREATE UNIQUE INDEX [Addressbook_Reference] ON [Addressbook] ([Reference]);
CREATE INDEX [Addressbook_OrganisationReference] ON [Addressbook] ([Organisation], [Reference]);

-- The address book's activities, joined to Addressbook by Reference.
CREATE TABLE [ActivityBook] (
    [Reference]     TEXT(10),
    [Date]          TEXT(20),
    [Activity]      TEXT(255),
    [Filereference] TEXT(50),
    [Pagereference] TEXT(50)
);
CREATE INDEX [ActivityBook_Reference] ON [ActivityBook] ([Reference]);

-- query: CorrespondentsQuery
Select * from Correspondents ORDER BY [Organisation], [Reference];
-- query: ReportCorrespondents
Select * from Correspondents;

-- query: ActivityLogQuery
Select * from ActivityLog ORDER BY [Reference], [Date];
-- query: ReportActivityLog
Select * from ActivityLog;

-- query: AddressbookQuery
Select * from Addressbook ORDER BY [Organisation], [Reference];
-- query: ReportAddressbook
Select * from Addressbook;

-- query: ReportCorrespondentslog
Select * from Correspondents INNER JOIN [ActivityLog] ON [Correspondents].[Reference] = [ActivityLog].[Reference];

-- query: ReportAddressbooklog
Select * from Addressbook INNER JOIN [ActivityBook] ON [Addressbook].[Reference] = [ActivityBook].[Reference];
