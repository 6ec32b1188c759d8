-- Ruravar.mdb: the master database
-- Record types (Control), settings (MasterKeys), the user (Masteruser), counties and the master index.

-- One row per record type, plus the special rows ZZ (database version in Tb), MS (master index window), MK and MU (the settings and user tables).
CREATE TABLE [Control] (
    [Code]          TEXT(3),
    [Db]            TEXT(50),
    [Tb]            TEXT(50),
    [Mainsource]    TEXT(100),
    [Description]   TEXT(50),
    [LayoutFile]    TEXT(50),
    [LayoutName]    TEXT(50),
    [Indexreport]   TEXT(50),
    [Detailreport]  TEXT(50),
    [Specialreport] TEXT(50),
    [Otherreport]   TEXT(50),
    [Fifthreport]   TEXT(50),
    [Addonprogram]  TEXT(255)
);
CREATE UNIQUE INDEX [Control_Code] ON [Control] ([Code]);

-- The one settings row, which also holds the record key counter.
CREATE TABLE [MasterKeys] (
    [Uniquekey]      LONG,
    [Opttitle]       TEXT(30),
    [Opttoolbar]     SHORT,
    [Optsurname]     YESNO,
    [Optcapital]     YESNO,
    [Optdayformat]   TEXT(4),
    [Optmonthformat] TEXT(4),
    [Optyearformat]  TEXT(4),
    [Optdatedelim]   TEXT(1),
    [Optdate]        TEXT(1),
    [FunctionF1]     TEXT(100),
    [FunctionF2]     TEXT(100),
    [FunctionF3]     TEXT(100),
    [FunctionF4]     TEXT(100),
    [FunctionF5]     TEXT(100),
    [FunctionF6]     TEXT(100),
    [FunctionF7]     TEXT(100),
    [FunctionF8]     TEXT(100),
    [FunctionF9]     TEXT(100),
    [FunctionF10]    TEXT(100),
    [FunctionF11]    TEXT(100),
    [FunctionF12]    TEXT(100)
);

-- The one row of the user's own details.
CREATE TABLE [Masteruser] (
    [Reguser]    TEXT(50),
    [Regaddress] TEXT(255),
    [Regtele]    TEXT(50),
    [Regfax]     TEXT(50),
    [Regemail]   TEXT(50)
);

-- County codes of the British Isles (three-letter codes as family historians use them).
CREATE TABLE [Counties] (
    [CountyCode]  TEXT(3),
    [Description] TEXT(100)
);
CREATE UNIQUE INDEX [Counties_CountyCode] ON [Counties] ([CountyCode]);

-- One entry per person per record; (Uniquekey, Tag) identifies the entry.
CREATE TABLE [MasterIndex] (
    [Familyref]           TEXT(50),
    [Personalref]         TEXT(50),
    [Surname]             TEXT(255),
    [Forename]            TEXT(255),
    [Maidenname]          TEXT(255),
    [Age]                 TEXT(50),
    [Participant]         TEXT(255),
    [Year]                TEXT(10),
    [CalculatedBirthYear] SHORT,
    [Place]               TEXT(255),
    [County]              TEXT(100),
    [Relative]            TEXT(255),
    [Uniquekey]           LONG,
    [Tag]                 TEXT(50),
    [Sourcetype]          TEXT(255),
    [Formcode]            TEXT(3)
);
CREATE INDEX [MasterIndex_UniquekeyTag] ON [MasterIndex] ([Uniquekey], [Tag]);
CREATE INDEX [MasterIndex_SurnameForenameYear] ON [MasterIndex] ([Surname], [Forename], [Year]);

-- query: MasterIndexQuery
Select * from MasterIndex ORDER BY [Surname], [Forename], [Year];

-- query: ReportMasterIndex
Select * from MasterIndex;

-- The record types
-- Columns: Code, Db, Tb, Mainsource, Description, LayoutFile, LayoutName, Indexreport, Detailreport, Specialreport, Otherreport, Fifthreport, Addonprogram.
INSERT INTO [Control] VALUES ('CX', 'Gencivil.mdb', 'BirthIndex',
    'Civil Registration Index - England and Wales Births', 'Birth Index England/Wales',
    'LayCX.grx', 'BirthIndex', 'CXix.rpt', 'CXdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('CY', 'Gencivil.mdb', 'MarriageIndex',
    'Civil Registration Index - England and Wales Marriages', 'Marriage Index England/Wales',
    'LayCY.grx', 'MarriageIndex', 'CYix.rpt', 'CYdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('CZ', 'Gencivil.mdb', 'DeathIndex',
    'Civil Registration Index - England and Wales Deaths', 'Death Index England/Wales',
    'LayCZ.grx', 'DeathIndex', 'CZix.rpt', 'CZdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('SX', 'Ravudod.mdb', 'BirthIndex',
    'Civil Registration Index - Scotland Births', 'Birth Index Scotland',
    'LaySX.grx', 'BirthIndex', 'SXix.rpt', 'SXdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('SY', 'Ravudod.mdb', 'MarriageIndex',
    'Civil Registration Index - Scotland Marriages', 'Marriage Index Scotland',
    'LaySY.grx', 'MarriageIndex', 'SYix.rpt', 'SYdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('SZ', 'Ravudod.mdb', 'DeathIndex',
    'Civil Registration Index - Scotland Deaths', 'Death Index Scotland',
    'LaySZ.grx', 'DeathIndex', 'SZix.rpt', 'SZdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('IX', 'Geneire.mdb', 'BirthIndex',
    'Civil Registration Index - Ireland Births', 'Birth Index Ireland',
    'LayIX.grx', 'BirthIndex', 'IXix.rpt', 'IXdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('IY', 'Geneire.mdb', 'MarriageIndex',
    'Civil Registration Index - Ireland Marriages', 'Marriage Index Ireland',
    'LayIY.grx', 'MarriageIndex', 'IYix.rpt', 'IYdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('IZ', 'Geneire.mdb', 'DeathIndex',
    'Civil Registration Index - Ireland Deaths', 'Death Index Ireland',
    'LayIZ.grx', 'DeathIndex', 'IZix.rpt', 'IZdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('CB', 'Gencivil.mdb', 'BirthCertificate',
    'Civil Registration - England and Wales Birth Certificate', 'Birth Certificate England/Wales',
    'LayCB.grx', 'BirthCertificate', 'CBix.rpt', 'CBdt.rpt', 'CBct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('CM', 'Gencivil.mdb', 'MarriageCertificate',
    'Civil Registration - England and Wales Marriage Certificate', 'Marriage Certificate England/Wales',
    'LayCM.grx', 'MarriageCertificate', 'CMix.rpt', 'CMdt.rpt', 'CMct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('CD', 'Gencivil.mdb', 'DeathCertificate',
    'Civil Registration - England and Wales Death Certificate', 'Death Certificate England/Wales',
    'LayCD.grx', 'DeathCertificate', 'CDix.rpt', 'CDct.rpt', 'CDdt.rpt', 'CD69.rpt', 'CD69dt.rpt', '');
INSERT INTO [Control] VALUES ('SB', 'Ravudod.mdb', 'BirthCertificate',
    'Civil Registration - Scotland Birth Certificate', 'Birth Certificate Scotland',
    'LaySB.grx', 'BirthCertificate', 'SBix.rpt', 'SBdt.rpt', 'SBct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('SM', 'Ravudod.mdb', 'MarriageCertificate',
    'Civil Registration - Scotland Marriage Certificate', 'Marriage Certificate Scotland',
    'LaySM.grx', 'MarriageCertificate', 'SMix.rpt', 'SMdt.rpt', 'SMct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('SD', 'Ravudod.mdb', 'DeathCertificate',
    'Civil Registration - Scotland Death Certificate', 'Death Certificate Scotland',
    'LaySD.grx', 'DeathCertificate', 'SDix.rpt', 'SDdt.rpt', 'SDct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('IB', 'Geneire.mdb', 'BirthCertificate',
    'Civil Registration - Ireland Birth Register', 'Birth Certificate Ireland',
    'LayIB.grx', 'BirthCertificate', 'IBix.rpt', 'IBdt.rpt', 'IBct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('IN', 'Geneire.mdb', 'MarriageCofI',
    'Civil Registration - Ireland Marriage (Church of Ireland)', 'Marriage Ireland C of I',
    'LayIN.grx', 'MarriageCofI', 'INix.rpt', 'INdt.rpt', 'INct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('IM', 'Geneire.mdb', 'MarriageCatholic',
    'Civil Registration - Ireland Marriage (Catholic)', 'Marriage Ireland Catholic',
    'LayIM.grx', 'MarriageCatholic', 'IMix.rpt', 'IMdt.rpt', 'IMct.rpt', '', '', '');
INSERT INTO [Control] VALUES ('ID', 'Geneire.mdb', 'DeathCertificate',
    'Civil Registration - Ireland Death Register', 'Death Certificate Ireland',
    'LayID.grx', 'DeathCertificate', 'IDix.rpt', 'IDdt.rpt', 'IDct.rpt', 'ID69.rpt', 'ID69dt.rpt', '');
INSERT INTO [Control] VALUES ('AC', 'Deruzir.mdb', 'Correspondents',
    'Address Book - Correspondents', 'Correspondents',
    '', '', 'ACix.rpt', 'ACdt.rpt', 'AClb.rpt', '', '', '');
INSERT INTO [Control] VALUES ('AB', 'Deruzir.mdb', 'Addressbook',
    'Address Book - Organisations and Contacts', 'Address Book',
    '', '', 'ABix.rpt', 'ABdt.rpt', 'ABlb.rpt', '', '', '');
INSERT INTO [Control] VALUES ('AC1', 'Deruzir.mdb', 'ActivityLog',
    'Address Book - Correspondents Activity Log', 'Activity Log',
    '', '', '', '', '', '', '', '');
INSERT INTO [Control] VALUES ('IG', 'GenIGI.mdb', 'IGI',
    'International Genealogical Index', 'IGI',
    'LayIG.grx', 'IGI', 'IGix.rpt', 'IGdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VF', 'GenIGI.mdb', 'VRIBICHRBRTH',
    'Vital Records Index British Isles - Christenings and Births', 'VRI British Isles Christenings',
    'LayVF.grx', 'VRIBICHRBRTH', 'VFix.rpt', 'VFdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VG', 'GenIGI.mdb', 'VRIBIMARR',
    'Vital Records Index British Isles - Marriages', 'VRI British Isles Marriages',
    'LayVG.grx', 'VRIBIMARR', 'VGix.rpt', 'VGdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VD', 'GenIGI.mdb', 'VRINACHRBRTH',
    'Vital Records Index North America - Christenings and Births', 'VRI North America Christenings',
    'LayVD.grx', 'VRINACHRBRTH', 'VDix.rpt', 'VDdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VE', 'GenIGI.mdb', 'VRINAMARR',
    'Vital Records Index North America - Marriages', 'VRI North America Marriages',
    'LayVE.grx', 'VRINAMARR', 'VEix.rpt', 'VEdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VA', 'GenIGI.mdb', 'VRIAUCHRBRTH',
    'Vital Records Index Australia - Christenings and Births', 'VRI Australia Christenings',
    'LayVA.grx', 'VRIAUCHRBRTH', 'VAix.rpt', 'VAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VC', 'GenIGI.mdb', 'VRIAUMARR',
    'Vital Records Index Australia - Marriages', 'VRI Australia Marriages',
    'LayVC.grx', 'VRIAUMARR', 'VCix.rpt', 'VCdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('VB', 'GenIGI.mdb', 'VRIAUDEATH',
    'Vital Records Index Australia - Deaths', 'VRI Australia Deaths',
    'LayVB.grx', 'VRIAUDEATH', 'VBix.rpt', 'VBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('PB', 'GenProbate.mdb', 'ProbatePre1858',
    'Probate - Indexes and Wills before 1858', 'Probate pre-1858',
    'LayPB.grx', 'ProbatePre1858', 'PBix.rpt', 'PBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('PC', 'GenProbate.mdb', 'Probate1858on',
    'Probate - Indexes and Wills from 1858', 'Probate 1858+',
    'LayPC.grx', 'Probate1858on', 'PCix.rpt', 'PCdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('WA', 'GenSchool.mdb', 'Admissions',
    'School Records - Admission Registers', 'School Admissions',
    'LayWA.grx', 'Admissions', 'WAix.rpt', 'WAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('WL', 'GenSchool.mdb', 'Logbooks',
    'School Records - Log Books', 'School Log Books',
    'LayWL.grx', 'Logbooks', 'WLix.rpt', 'WLdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('MI', 'GenMonument.mdb', 'ChurchMI',
    'Monumental Inscriptions - Church and Churchyard', 'Church MI',
    'LayMI.grx', 'ChurchMI', 'MIix.rpt', 'MIdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('MJ', 'GenMonument.mdb', 'Cemetery',
    'Cemetery Records and Monumental Inscriptions', 'Cemetery Records',
    'LayMJ.grx', 'Cemetery', 'MJix.rpt', 'MJdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('LA', 'GenLicne.mdb', 'Allegations',
    'Marriage Licences - Allegations', 'Licence Allegation',
    'LayLA.grx', 'Allegations', 'LAix.rpt', 'LAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('LB', 'GenLicne.mdb', 'Bonds',
    'Marriage Licences - Bonds', 'Licence Bond',
    'LayLB.grx', 'Bonds', 'LBix.rpt', 'LBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('RA', 'Genresearch.mdb', 'ResearchNotes',
    'Research - Research Notes', 'Research Notes',
    'LayRA.grx', 'ResearchNotes', 'RAix.rpt', 'RAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('RB', 'Genresearch.mdb', 'ToDoList',
    'Research - To Do List', 'To Do List',
    'LayRB.grx', 'ToDoList', 'RBix.rpt', 'RBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('RC', 'Genresearch.mdb', 'Library',
    'Research - Library', 'Library',
    'LayRC.grx', 'Library', 'RCix.rpt', 'RCdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('RD', 'Genresearch.mdb', 'MembersInterests',
    'Research - Members Interests', 'Members Interests',
    'LayRD.grx', 'MembersInterests', 'RDix.rpt', 'RDdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('UA', 'GenPoorlaw.mdb', 'WorkhouseAdmissions',
    'Poor Law Union - Workhouse Register of Admissions', 'Workhouse Admissions',
    'LayUA.grx', 'WorkhouseAdmissions', 'UAix.rpt', 'UAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('UB', 'GenPoorlaw.mdb', 'WorkhouseBirths',
    'Poor Law Union - Workhouse Register of Births', 'Workhouse Births',
    'LayUB.grx', 'WorkhouseBirths', 'UBix.rpt', 'UBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('UC', 'GenPoorlaw.mdb', 'PoorLawRecords',
    'Poor Law Union - Other Records', 'Poor Law Records',
    'LayUC.grx', 'PoorLawRecords', 'UCix.rpt', 'UCdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('TX', 'GenPublished.mdb', 'Directories',
    'Published Sources - Directories', 'Directory',
    'LayTX.grx', 'Directories', 'TXix.rpt', 'TXdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('TY', 'GenPublished.mdb', 'Newspapers',
    'Published Sources - Newspapers', 'Newspaper',
    'LayTY.grx', 'Newspapers', 'TYix.rpt', 'TYdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('TZ', 'GenPublished.mdb', 'Publications',
    'Published Sources - Other Publications', 'Publication',
    'LayTZ.grx', 'Publications', 'TZix.rpt', 'TZdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('CP', 'Gencensus.mdb', 'Pre1841',
    'Census Returns - before 1841', 'Census pre-1841',
    'LayCP.grx', 'Pre1841', 'CPix.rpt', 'CPdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C4', 'Gencensus.mdb', '1841',
    'Census Returns - 1841 England, Wales and Scotland', 'Census 1841',
    'LayC4.grx', '1841', 'C4ix.rpt', 'C4dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C5', 'Gencensus.mdb', '1851',
    'Census Returns - 1851 England, Wales and Scotland', 'Census 1851',
    'LayC5.grx', '1851', 'C5ix.rpt', 'C5dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C6', 'Gencensus.mdb', '1861',
    'Census Returns - 1861 England, Wales and Scotland', 'Census 1861',
    'LayC6.grx', '1861', 'C6ix.rpt', 'C6dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C7', 'Gencensus.mdb', '1871',
    'Census Returns - 1871 England, Wales and Scotland', 'Census 1871',
    'LayC7.grx', '1871', 'C7ix.rpt', 'C7dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C8', 'Gencensus.mdb', '1881',
    'Census Returns - 1881 England, Wales and Scotland', 'Census 1881',
    'LayC8.grx', '1881', 'C8ix.rpt', 'C8dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C9', 'Gencensus.mdb', '1891',
    'Census Returns - 1891 England, Wales and Scotland', 'Census 1891',
    'LayC9.grx', '1891', 'C9ix.rpt', 'C9dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('C0', 'Gencensus.mdb', '1901',
    'Census Returns - 1901 England, Wales and Scotland', 'Census 1901',
    'LayC0.grx', '1901', 'C0ix.rpt', 'C0dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('I2', 'Gencensus.mdb', 'Ireland1821',
    'Census Returns - Ireland 1821', 'Irish Census 1821',
    'LayI2.grx', 'Ireland1821', 'I2ix.rpt', 'I2dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('I3', 'Gencensus.mdb', 'Ireland1831',
    'Census Returns - Ireland 1831', 'Irish Census 1831',
    'LayI3.grx', 'Ireland1831', 'I3ix.rpt', 'I3dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('I4', 'Gencensus.mdb', 'Ireland1841',
    'Census Returns - Ireland 1841', 'Irish Census 1841',
    'LayI4.grx', 'Ireland1841', 'I4ix.rpt', 'I4dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('I5', 'Gencensus.mdb', 'Ireland1851',
    'Census Returns - Ireland 1851', 'Irish Census 1851',
    'LayI5.grx', 'Ireland1851', 'I5ix.rpt', 'I5dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('I0', 'Gencensus.mdb', 'Ireland1901',
    'Census Returns - Ireland 1901', 'Irish Census 1901',
    'LayI0.grx', 'Ireland1901', 'I0ix.rpt', 'I0dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('I1', 'Gencensus.mdb', 'Ireland1911',
    'Census Returns - Ireland 1911', 'Irish Census 1911',
    'LayI1.grx', 'Ireland1911', 'I1ix.rpt', 'I1dt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FA', 'Genservice.mdb', 'ArmyLists',
    'Service Records - Army Lists', 'Army Lists',
    'LayFA.grx', 'ArmyLists', 'FAix.rpt', 'FAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FH', 'Genservice.mdb', 'ArmyDocuments',
    'Service Records - Army Documents', 'Army Documents',
    'LayFH.grx', 'ArmyDocuments', 'FHix.rpt', 'FHdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FD', 'Genservice.mdb', 'NavyLists',
    'Service Records - Navy Lists', 'Navy Lists',
    'LayFD.grx', 'NavyLists', 'FDix.rpt', 'FDdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FI', 'Genservice.mdb', 'NavyDocuments',
    'Service Records - Navy Documents', 'Navy Documents',
    'LayFI.grx', 'NavyDocuments', 'FIix.rpt', 'FIdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FB', 'Genservice.mdb', 'RoyalMarines',
    'Service Records - Royal Marines', 'Royal Marines',
    'LayFB.grx', 'RoyalMarines', 'FBix.rpt', 'FBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FF', 'Genservice.mdb', 'RAF',
    'Service Records - Royal Air Force', 'RAF',
    'LayFF.grx', 'RAF', 'FFix.rpt', 'FFdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FC', 'Genservice.mdb', 'MerchantNavy',
    'Service Records - Merchant Navy', 'Merchant Navy',
    'LayFC.grx', 'MerchantNavy', 'FCix.rpt', 'FCdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FE', 'Genservice.mdb', 'MedalRolls',
    'Service Records - Medal Rolls', 'Medal Rolls',
    'LayFE.grx', 'MedalRolls', 'FEix.rpt', 'FEdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('FG', 'Genservice.mdb', 'Wargraves',
    'Service Records - Commonwealth War Graves', 'War Graves',
    'LayFG.grx', 'Wargraves', 'FGix.rpt', 'FGdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('PR', 'Zavudedud.mdb', 'Baptism',
    'Parish Registers - Baptisms', 'Baptism',
    'LayPR.grx', 'Baptism', 'PRix.rpt', 'PRdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('PY', 'Zavudedud.mdb', 'Burials',
    'Parish Registers - Burials', 'Burial',
    'LayPY.grx', 'Burials', 'PYix.rpt', 'PYdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('PZ', 'Zavudedud.mdb', 'Banns',
    'Parish Registers - Banns', 'Banns',
    'LayPZ.grx', 'Banns', 'PZix.rpt', 'PZdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('PT', 'Zavudedud.mdb', 'ParishChest',
    'Parish Chest Records', 'Parish Chest',
    'LayPT.grx', 'ParishChest', 'PTix.rpt', 'PTdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('BA', 'Zavudedud.mdb', 'MarriagePre1754',
    'Parish Registers - Marriages before 1754', 'Marriage pre-1754',
    'LayBA.grx', 'MarriagePre1754', 'BAix.rpt', 'BAdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('BB', 'Zavudedud.mdb', '1754to1837Marriage',
    'Parish Registers - Marriages 1754 to 1837', 'Marriage 1754-1837',
    'LayBB.grx', '1754to1837Marriage', 'BBix.rpt', 'BBdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('BC', 'Zavudedud.mdb', 'Marriage1837on',
    'Parish Registers - Marriages from 1837', 'Marriage 1837+',
    'LayBC.grx', 'Marriage1837on', 'BCix.rpt', 'BCdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('BD', 'Zavudedud.mdb', 'MarriageIndexes',
    'Marriage Indexes', 'Marriage Index',
    'LayBD.grx', 'MarriageIndexes', 'BDix.rpt', 'BDdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('NB', 'RazERI.mdb', 'NBI',
    'National Burials Index', 'NBI',
    'LayNBI.grx', 'NBI', 'NBNBIix.rpt', 'NBNBIdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('CT', 'GenOther.mdb', 'Court',
    'Court Records', 'Court',
    'LayCT.grx', 'Court', 'CTix.rpt', 'CTdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('TP', 'GenOther.mdb', 'TaxPopulation',
    'Taxes and Population Records', 'Tax and Population',
    'LayTP.grx', 'TaxPopulation', 'TPix.rpt', 'TPdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('DD', 'GenOther.mdb', 'TitleDeeds',
    'Title Deeds', 'Deeds',
    'LayDD.grx', 'TitleDeeds', 'DDix.rpt', 'DDdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('AP', 'GenOther.mdb', 'Apprentices',
    'Apprenticeship Records', 'Apprenticeship',
    'LayAP.grx', 'Apprentices', 'APix.rpt', 'APdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('OR', 'GenOther.mdb', 'OtherSources',
    'Other Sources', 'Other',
    'LayOR.grx', 'OtherSources', 'ORix.rpt', 'ORdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('JM', 'GenPictures.mdb', 'Images',
    'Pictures and Images', 'Pictures',
    'LayJM.grx', 'Images', 'JMix.rpt', 'JMdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('GD', 'GenGedcom.mdb', 'Gedcom',
    'GEDCOM Data', 'GEDCOM',
    'LayGD.grx', 'Gedcom', 'GDix.rpt', 'GDdt.rpt', '', '', '', '');
INSERT INTO [Control] VALUES ('MS', 'Ruravar.mdb', 'MasterIndex',
    'Master Index', 'Master Index',
    'Laymast.grx', 'MasterIndex', 'msmasix.rpt', '', '', '', '', '');
INSERT INTO [Control] VALUES ('MK', 'Ruravar.mdb', 'MasterKeys',
    'Settings', 'Settings',
    '', '', '', '', '', '', '', '');
INSERT INTO [Control] VALUES ('MU', 'Ruravar.mdb', 'Masteruser',
    'User Details', 'User Details',
    '', '', '', '', '', '', '', '');
INSERT INTO [Control] VALUES ('ZZ', 'ZZ', ' 280',
    'Database Version', 'Database Version',
    '', '', '', '', '', '', '', '');

-- The settings row
INSERT INTO [MasterKeys] ([Uniquekey], [Opttitle], [Opttoolbar], [Optsurname], [Optcapital], [Optdayformat], [Optmonthformat], [Optyearformat], [Optdatedelim], [Optdate], [FunctionF1], [FunctionF2], [FunctionF3], [FunctionF4], [FunctionF5], [FunctionF6], [FunctionF7], [FunctionF8], [FunctionF9], [FunctionF10], [FunctionF11], [FunctionF12]) VALUES (0, '', 0, True, True, 'dd', 'mmm', 'yyyy', ' ', 'G', '', '', '', '', '', '', '', '', '', '', '', '');

-- The user row
INSERT INTO [Masteruser] ([Reguser], [Regaddress], [Regtele], [Regfax], [Regemail]) VALUES ('', '', '', '', '');

-- Counties
-- Columns: CountyCode, Description.
INSERT INTO [Counties] VALUES ('ENG', 'England');
INSERT INTO [Counties] VALUES ('WLS', 'Wales');
INSERT INTO [Counties] VALUES ('SCT', 'Scotland');
INSERT INTO [Counties] VALUES ('IRL', 'Ireland');
INSERT INTO [Counties] VALUES ('NIR', 'Northern Ireland');
INSERT INTO [Counties] VALUES ('IOM', 'Isle of Man');
INSERT INTO [Counties] VALUES ('CHI', 'Channel Islands');
INSERT INTO [Counties] VALUES ('BDF', 'Bedfordshire');
INSERT INTO [Counties] VALUES ('BRK', 'Berkshire');
INSERT INTO [Counties] VALUES ('BKM', 'Buckinghamshire');
INSERT INTO [Counties] VALUES ('CAM', 'Cambridgeshire');
INSERT INTO [Counties] VALUES ('CHS', 'Cheshire');
INSERT INTO [Counties] VALUES ('CON', 'Cornwall');
INSERT INTO [Counties] VALUES ('CUL', 'Cumberland');
INSERT INTO [Counties] VALUES ('DBY', 'Derbyshire');
INSERT INTO [Counties] VALUES ('DEV', 'Devon');
INSERT INTO [Counties] VALUES ('DOR', 'Dorset');
INSERT INTO [Counties] VALUES ('DUR', 'Durham');
INSERT INTO [Counties] VALUES ('ESS', 'Essex');
INSERT INTO [Counties] VALUES ('GLS', 'Gloucestershire');
INSERT INTO [Counties] VALUES ('HAM', 'Hampshire');
INSERT INTO [Counties] VALUES ('HEF', 'Herefordshire');
INSERT INTO [Counties] VALUES ('HRT', 'Hertfordshire');
INSERT INTO [Counties] VALUES ('HUN', 'Huntingdonshire');
INSERT INTO [Counties] VALUES ('IOW', 'Isle of Wight');
INSERT INTO [Counties] VALUES ('KEN', 'Kent');
INSERT INTO [Counties] VALUES ('LAN', 'Lancashire');
INSERT INTO [Counties] VALUES ('LEI', 'Leicestershire');
INSERT INTO [Counties] VALUES ('LIN', 'Lincolnshire');
INSERT INTO [Counties] VALUES ('LND', 'London (City)');
INSERT INTO [Counties] VALUES ('MDX', 'Middlesex');
INSERT INTO [Counties] VALUES ('NFK', 'Norfolk');
INSERT INTO [Counties] VALUES ('NTH', 'Northamptonshire');
INSERT INTO [Counties] VALUES ('NBL', 'Northumberland');
INSERT INTO [Counties] VALUES ('NTT', 'Nottinghamshire');
INSERT INTO [Counties] VALUES ('OXF', 'Oxfordshire');
INSERT INTO [Counties] VALUES ('RUT', 'Rutland');
INSERT INTO [Counties] VALUES ('SAL', 'Shropshire (Salop)');
INSERT INTO [Counties] VALUES ('SOM', 'Somerset');
INSERT INTO [Counties] VALUES ('STS', 'Staffordshire');
INSERT INTO [Counties] VALUES ('SFK', 'Suffolk');
INSERT INTO [Counties] VALUES ('SRY', 'Surrey');
INSERT INTO [Counties] VALUES ('SSX', 'Sussex');
INSERT INTO [Counties] VALUES ('WAR', 'Warwickshire');
INSERT INTO [Counties] VALUES ('WES', 'Westmorland');
INSERT INTO [Counties] VALUES ('WIL', 'Wiltshire');
INSERT INTO [Counties] VALUES ('WOR', 'Worcestershire');
INSERT INTO [Counties] VALUES ('YKS', 'Yorkshire');
INSERT INTO [Counties] VALUES ('ERY', 'Yorkshire, East Riding');
INSERT INTO [Counties] VALUES ('NRY', 'Yorkshire, North Riding');
INSERT INTO [Counties] VALUES ('WRY', 'Yorkshire, West Riding');
INSERT INTO [Counties] VALUES ('AVN', 'Avon');
INSERT INTO [Counties] VALUES ('CLV', 'Cleveland');
INSERT INTO [Counties] VALUES ('CMA', 'Cumbria');
INSERT INTO [Counties] VALUES ('GTL', 'Greater London');
INSERT INTO [Counties] VALUES ('GTM', 'Greater Manchester');
INSERT INTO [Counties] VALUES ('HUM', 'Humberside');
INSERT INTO [Counties] VALUES ('HWR', 'Hereford and Worcester');
INSERT INTO [Counties] VALUES ('MSY', 'Merseyside');
INSERT INTO [Counties] VALUES ('NYK', 'North Yorkshire');
INSERT INTO [Counties] VALUES ('SXE', 'East Sussex');
INSERT INTO [Counties] VALUES ('SXW', 'West Sussex');
INSERT INTO [Counties] VALUES ('SYK', 'South Yorkshire');
INSERT INTO [Counties] VALUES ('TWR', 'Tyne and Wear');
INSERT INTO [Counties] VALUES ('WMD', 'West Midlands');
INSERT INTO [Counties] VALUES ('WYK', 'West Yorkshire');
INSERT INTO [Counties] VALUES ('AGY', 'Anglesey');
INSERT INTO [Counties] VALUES ('BRE', 'Brecknockshire');
INSERT INTO [Counties] VALUES ('CAE', 'Caernarfonshire');
INSERT INTO [Counties] VALUES ('CGN', 'Cardiganshire');
INSERT INTO [Counties] VALUES ('CMN', 'Carmarthenshire');
INSERT INTO [Counties] VALUES ('DEN', 'Denbighshire');
INSERT INTO [Counties] VALUES ('FLN', 'Flintshire');
INSERT INTO [Counties] VALUES ('GLA', 'Glamorgan');
INSERT INTO [Counties] VALUES ('MER', 'Merionethshire');
INSERT INTO [Counties] VALUES ('MON', 'Monmouthshire');
INSERT INTO [Counties] VALUES ('MGY', 'Montgomeryshire');
INSERT INTO [Counties] VALUES ('PEM', 'Pembrokeshire');
INSERT INTO [Counties] VALUES ('RAD', 'Radnorshire');
INSERT INTO [Counties] VALUES ('CWD', 'Clwyd');
INSERT INTO [Counties] VALUES ('DFD', 'Dyfed');
INSERT INTO [Counties] VALUES ('GNT', 'Gwent');
INSERT INTO [Counties] VALUES ('GWN', 'Gwynedd');
INSERT INTO [Counties] VALUES ('MGM', 'Mid Glamorgan');
INSERT INTO [Counties] VALUES ('POW', 'Powys');
INSERT INTO [Counties] VALUES ('SGM', 'South Glamorgan');
INSERT INTO [Counties] VALUES ('WGM', 'West Glamorgan');
INSERT INTO [Counties] VALUES ('ABD', 'Aberdeenshire');
INSERT INTO [Counties] VALUES ('ANS', 'Angus (Forfarshire)');
INSERT INTO [Counties] VALUES ('ARL', 'Argyllshire');
INSERT INTO [Counties] VALUES ('AYR', 'Ayrshire');
INSERT INTO [Counties] VALUES ('BAN', 'Banffshire');
INSERT INTO [Counties] VALUES ('BEW', 'Berwickshire');
INSERT INTO [Counties] VALUES ('BUT', 'Bute');
INSERT INTO [Counties] VALUES ('CAI', 'Caithness');
INSERT INTO [Counties] VALUES ('CLK', 'Clackmannanshire');
INSERT INTO [Counties] VALUES ('DFS', 'Dumfriesshire');
INSERT INTO [Counties] VALUES ('DNB', 'Dunbartonshire');
INSERT INTO [Counties] VALUES ('ELN', 'East Lothian');
INSERT INTO [Counties] VALUES ('FIF', 'Fife');
INSERT INTO [Counties] VALUES ('INV', 'Inverness-shire');
INSERT INTO [Counties] VALUES ('KCD', 'Kincardineshire');
INSERT INTO [Counties] VALUES ('KRS', 'Kinross-shire');
INSERT INTO [Counties] VALUES ('KKD', 'Kirkcudbrightshire');
INSERT INTO [Counties] VALUES ('LKS', 'Lanarkshire');
INSERT INTO [Counties] VALUES ('MLN', 'Midlothian (Edinburghshire)');
INSERT INTO [Counties] VALUES ('MOR', 'Moray (Elginshire)');
INSERT INTO [Counties] VALUES ('NAI', 'Nairnshire');
INSERT INTO [Counties] VALUES ('OKI', 'Orkney');
INSERT INTO [Counties] VALUES ('PEE', 'Peeblesshire');
INSERT INTO [Counties] VALUES ('PER', 'Perthshire');
INSERT INTO [Counties] VALUES ('RFW', 'Renfrewshire');
INSERT INTO [Counties] VALUES ('ROC', 'Ross and Cromarty');
INSERT INTO [Counties] VALUES ('ROX', 'Roxburghshire');
INSERT INTO [Counties] VALUES ('SEL', 'Selkirkshire');
INSERT INTO [Counties] VALUES ('SHI', 'Shetland');
INSERT INTO [Counties] VALUES ('STI', 'Stirlingshire');
INSERT INTO [Counties] VALUES ('SUT', 'Sutherland');
INSERT INTO [Counties] VALUES ('WLN', 'West Lothian (Linlithgowshire)');
INSERT INTO [Counties] VALUES ('WIG', 'Wigtownshire');
INSERT INTO [Counties] VALUES ('BOR', 'Borders');
INSERT INTO [Counties] VALUES ('CEN', 'Central');
INSERT INTO [Counties] VALUES ('DGY', 'Dumfries and Galloway');
INSERT INTO [Counties] VALUES ('GMP', 'Grampian');
INSERT INTO [Counties] VALUES ('HLD', 'Highland');
INSERT INTO [Counties] VALUES ('LTN', 'Lothian');
INSERT INTO [Counties] VALUES ('STD', 'Strathclyde');
INSERT INTO [Counties] VALUES ('TAY', 'Tayside');
INSERT INTO [Counties] VALUES ('WIS', 'Western Isles');
INSERT INTO [Counties] VALUES ('ANT', 'Antrim');
INSERT INTO [Counties] VALUES ('ARM', 'Armagh');
INSERT INTO [Counties] VALUES ('CAR', 'Carlow');
INSERT INTO [Counties] VALUES ('CAV', 'Cavan');
INSERT INTO [Counties] VALUES ('CLA', 'Clare');
INSERT INTO [Counties] VALUES ('COR', 'Cork');
INSERT INTO [Counties] VALUES ('DON', 'Donegal');
INSERT INTO [Counties] VALUES ('DOW', 'Down');
INSERT INTO [Counties] VALUES ('DUB', 'Dublin');
INSERT INTO [Counties] VALUES ('FER', 'Fermanagh');
INSERT INTO [Counties] VALUES ('GAL', 'Galway');
INSERT INTO [Counties] VALUES ('KER', 'Kerry');
INSERT INTO [Counties] VALUES ('KID', 'Kildare');
INSERT INTO [Counties] VALUES ('KIK', 'Kilkenny');
INSERT INTO [Counties] VALUES ('LEX', 'Laois (Leix, Queen''s County)');
INSERT INTO [Counties] VALUES ('LET', 'Leitrim');
INSERT INTO [Counties] VALUES ('LIM', 'Limerick');
INSERT INTO [Counties] VALUES ('LDY', 'Londonderry (Derry)');
INSERT INTO [Counties] VALUES ('LOG', 'Longford');
INSERT INTO [Counties] VALUES ('LOU', 'Louth');
INSERT INTO [Counties] VALUES ('MAY', 'Mayo');
INSERT INTO [Counties] VALUES ('MEA', 'Meath');
INSERT INTO [Counties] VALUES ('MOG', 'Monaghan');
INSERT INTO [Counties] VALUES ('OFF', 'Offaly (King''s County)');
INSERT INTO [Counties] VALUES ('ROS', 'Roscommon');
INSERT INTO [Counties] VALUES ('SLI', 'Sligo');
INSERT INTO [Counties] VALUES ('TIP', 'Tipperary');
INSERT INTO [Counties] VALUES ('TYR', 'Tyrone');
INSERT INTO [Counties] VALUES ('WAT', 'Waterford');
INSERT INTO [Counties] VALUES ('WEM', 'Westmeath');
INSERT INTO [Counties] VALUES ('WEX', 'Wexford');
INSERT INTO [Counties] VALUES ('WIC', 'Wicklow');
INSERT INTO [Counties] VALUES ('ALD', 'Alderney');
INSERT INTO [Counties] VALUES ('GSY', 'Guernsey');
INSERT INTO [Counties] VALUES ('JSY', 'Jersey');
INSERT INTO [Counties] VALUES ('SRK', 'Sark');
