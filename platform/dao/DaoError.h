#pragma once
// The engine's errors: a number, its standard text and the object that raised it.
//
// Every failure of the layer is thrown as a DaoError. The numbers are the engine's own, named in
// ErrorNumbers.h (errNoCurrentRecord, errDuplicateKey, errCannotOpenFile, errTooFewParameters, ...),
// and their texts come from one table in ErrorTexts.cpp, so callers test numbers exactly as the
// windows' procedures do.

#include "dao/ErrorNumbers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace dao {

class DaoError : public std::exception {
public:
    DaoError(int number, QString description, QString source);
    const char* what() const noexcept override { return m_what.constData(); }

    int number = 0;
    QString description;   // the standard text with its blanks filled in
    QString source;        // the raising object, as "DAO.Recordset"
    QString file;          // the database file the engine was working on; empty when none

private:
    QByteArray m_what;
};

// The standard text of an error number with its placeholders shown as '|', as the engine's own
// message table holds them. An unknown number gives the general text for an undefined error.
QString errorText(int number);

// Builds the error of that number, each '|' of its text replaced by the next argument.
DaoError makeError(int number, const QString& source, const QStringList& args = {});

// The text of error 3421 for a value that the field cannot hold, naming both:
// "Data type conversion error. The field Age cannot hold 'old'."
QString conversionErrorText(const QString& field, const QString& value);

// Whether the error is one raised while a row's values were worked out (a function or an operator of
// the statement that failed for that row: 3000 with its message, 3464 or 13 for a type mismatch, 6
// for an overflow, 11 for a division by zero). Such an error belongs to that row alone: the other
// rows of the statement read as usual.
bool raisedByRowValues(const DaoError& error);

}  // namespace dao
