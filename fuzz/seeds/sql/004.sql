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
)