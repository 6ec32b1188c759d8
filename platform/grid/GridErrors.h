#pragma once
// The grid's own error numbers and texts.
//
// The grid reports failures as dao::DaoError, the project's one error type with a number, a text
// and a source, so window code catches grid and engine errors alike. Engine failures during a write
// keep the engine's number (dao::errDuplicateKey, dao::errFieldTooSmall, ...); the first three below
// are the engine's numbers, the others the grid's own. Methods called by code throw; what the user
// did is reported through the grid's Error event instead.

#include "dao/DaoError.h"

#include <QString>
#include <QStringList>

namespace grid {

enum GridError : int {
    kErrItemNotFound = dao::errItemNotFound,      // no column or style of that name or index
    kErrConversion = dao::errConversion,          // a typed value that the field's type cannot hold
    kErrNoCurrentRow = dao::errNoCurrentRecord,   // no current record
    kErrDeleteCancelled = 6159,     // a BeforeDelete handler cancelled the deletion
    kErrUpdateCancelled = 6160,     // a BeforeInsert or BeforeUpdate handler cancelled the write
    kErrNotInList = 6161,           // the value is not one of the column's value items
    kErrNotUpdatable = 6162,        // the grid, the column or the data source does not allow the change
    kErrNoDataSource = 6163,        // the grid is bound to no data control, or it has no recordset
    kErrLayoutFileMissing = 6170,   // the layout file does not exist or cannot be opened
    kErrLayoutFileDamaged = 6171,   // the layout file is not in the layout format, or is cut short
    kErrLayoutVersion = 6172,       // the layout file was written in a version this program cannot read
    kErrLayoutNotFound = 6173,      // the layout file holds no layout of that name
    kErrLayoutWrite = 6174,         // the layout file could not be written
};

// The text of one of the numbers above, each '|' filled from args in turn.
QString gridErrorText(int number, const QStringList& args = {});
dao::DaoError gridError(int number, const QStringList& args = {});

}  // namespace grid
