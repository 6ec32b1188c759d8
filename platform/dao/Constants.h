#pragma once
// The engine's constants, with the names and values that the windows' procedures use.

namespace dao {

// Recordset types.
enum RecordsetType : int {
    dbOpenDefault = 0,    // a table opens as a table-type recordset, anything else as a dynaset
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
};

// Options of OpenRecordset and Execute (they may be added together).
enum Option : int {
    dbDenyWrite = 1,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbInconsistent = 16,
    dbConsistent = 32,
    dbSQLPassThrough = 64,
    dbFailOnError = 128,
    dbForwardOnly = 256,
    dbSeeChanges = 512,
};

// Field types.
enum DataType : int {
    dbBoolean = 1,     // Yes/No, stored -1/0
    dbByte = 2,
    dbInteger = 3,     // 16-bit
    dbLong = 4,        // 32-bit; AutoNumber is a Long with dbAutoIncrField
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,        // stored as ISO text, read as a QDateTime
    dbBinary = 9,
    dbText = 10,       // Text(n), n from 1 to 255
    dbLongBinary = 11,
    dbMemo = 12,
};

// Field attributes.
enum FieldAttribute : long {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

// Recordset.EditMode.
enum EditModeValue : int {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

// The sort order argument of CreateDatabase and CompactDatabase; only the general order exists here.
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

}  // namespace dao
