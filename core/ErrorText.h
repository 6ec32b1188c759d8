#pragma once
// The standard message of an error number, as the boxes of every window show it.

#include "dao/DaoError.h"

#include <QString>

namespace core {

// The database engine's text for its numbers, the run-time texts for the program's own (6 Overflow,
// 13 Type mismatch, 94 Invalid use of Null, ...). Placeholders of the engine's texts show empty.
QString standardErrorText(int number);

// A run-time error of the program with its standard text, thrown like the engine's own.
dao::DaoError runtimeError(int number, const QString& source = QStringLiteral("TallosII"));

}  // namespace core
