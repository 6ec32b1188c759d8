// The engine's error numbers and their standard texts: the one table every DaoError takes its
// description from. '|' marks a place that the raising code fills in.

#include "DaoError.h"

namespace dao {

namespace {

struct ErrorText {
    int number;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {6, "Overflow"},
    {3000, "Reserved error (|); there is no message for this error."},
    {3001, "Invalid argument."},
    {3003, "Could not start transaction; too many transactions already nested."},
    {3005, "'|' isn't a valid database name."},
    {3006, "Database '|' is exclusively locked."},
    {3008, "The table '|' is already opened exclusively by another user, or it is already open through the user interface and cannot be manipulated programmatically."},
    {3010, "Table '|' already exists."},
    {3011, "The database engine could not find the object '|'. Make sure the object exists and that you spell its name and the path name correctly."},
    {3012, "Object '|' already exists."},
    {3015, "'|' isn't an index in this table. Look in the Indexes collection of the TableDef object to determine the valid index names."},
    {3018, "Couldn't find field '|'."},
    {3019, "Operation invalid without a current index."},
    {3020, "Update or CancelUpdate without AddNew or Edit."},
    {3021, "No current record."},
    {3022, "The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship. Change the data in the field or fields that contain duplicate data, remove the index, or redefine the index to permit duplicate entries and try again."},
    {3024, "Could not find file '|'."},
    {3026, "Not enough space on disk."},
    {3027, "Cannot update. Database or object is read-only."},
    {3031, "Not a valid password."},
    {3034, "You tried to commit or rollback a transaction without first beginning a transaction."},
    {3035, "System resource exceeded."},
    {3043, "Disk or network error."},
    {3044, "'|' isn't a valid path. Make sure that the path name is spelled correctly and that you are connected to the server on which the file resides."},
    {3045, "Could not use '|'; file already in use."},
    {3049, "Cannot open database '|'. It may not be a database that your application recognizes, or the file may be corrupt."},
    {3051, "The database engine cannot open the file '|'. It is already opened exclusively by another user, or you need permission to view its data."},
    {3055, "Not a valid file name."},
    {3061, "Too few parameters. Expected |."},
    {3065, "Cannot execute a select query."},
    {3067, "Query input must contain at least one table or query."},
    {3070, "The database engine does not recognize '|' as a valid field name or expression."},
    {3073, "Operation must use an updatable query."},
    {3075, "Syntax error (missing operator) in query expression '|'."},
    {3077, "Syntax error (missing operator) in expression."},
    {3078, "The database engine cannot find the input table or query '|'. Make sure it exists and that its name is spelled correctly."},
    {3079, "The specified field '|' could refer to more than one table listed in the FROM clause of your SQL statement."},
    {3085, "Undefined function '|' in expression."},
    {3086, "Could not delete from specified tables."},
    {3113, "Cannot update '|'; field not updateable."},
    {3122, "You tried to execute a query that does not include the specified expression '|' as part of an aggregate function."},
    {3125, "'|' isn't a valid name. Make sure that it doesn't include invalid characters or punctuation and that it isn't too long."},
    {3127, "The INSERT INTO statement contains the following unknown field name: '|'. Make sure you have typed the name correctly, and try the operation again."},
    {3129, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
    {3131, "Syntax error in FROM clause."},
    {3134, "Syntax error in INSERT INTO statement."},
    {3135, "Syntax error in JOIN operation."},
    {3138, "Syntax error in ORDER BY clause."},
    {3141, "The SELECT statement includes a reserved word or an argument name that is misspelled or missing, or the punctuation is incorrect."},
    {3142, "Characters found after end of SQL statement."},
    {3144, "Syntax error in UPDATE statement."},
    {3145, "Syntax error in WHERE clause."},
    {3159, "Not a valid bookmark."},
    {3163, "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data."},
    {3164, "Field cannot be updated."},
    {3167, "Record is deleted."},
    {3170, "Could not find installable ISAM."},
    {3191, "Cannot define field more than once."},
    {3201, "You cannot add or change a record because a related record is required in table '|'."},
    {3204, "Database already exists."},
    {3211, "The database engine could not lock table '|' because it is already in use by another person or process."},
    {3218, "Could not update; currently locked."},
    {3219, "Invalid operation."},
    {3246, "Operation not supported in transactions."},
    {3251, "Operation is not supported for this type of object."},
    {3259, "Invalid field data type."},
    {3260, "Could not update; currently locked by user '|' on machine '|'."},
    {3264, "No field defined--cannot append TableDef or Index."},
    {3265, "Item not found in this collection."},
    {3268, "Cannot set this property once the object is part of a collection."},
    {3270, "Property not found."},
    {3280, "Cannot delete a field that is part of an index or is needed by the system."},
    {3283, "Primary key already exists."},
    {3284, "Index already exists."},
    {3289, "Syntax error in CONSTRAINT clause."},
    {3290, "Syntax error in CREATE TABLE statement."},
    {3293, "Syntax error in ALTER TABLE statement."},
    {3295, "Syntax error in DROP TABLE or DROP INDEX."},
    {3314, "The field '|' cannot contain a Null value because the Required property for this field is set to True. Enter a value in this field."},
    {3315, "Field '|' cannot be a zero-length string."},
    {3326, "This Recordset is not updateable."},
    {3343, "Unrecognized database format '|'."},
    {3349, "Numeric field overflow."},
    {3360, "Query is too complex."},
    {3367, "Cannot append. An object with that name already exists in the collection."},
    {3371, "Cannot find table or constraint."},
    {3375, "Table '|' already has an index named '|'."},
    {3376, "Table '|' does not exist."},
    {3380, "Field '|' already exists in table '|'."},
    {3420, "Object invalid or no longer set."},
    {3421, "Data type conversion error."},
    {3464, "Data type mismatch in criteria expression."},
};

}  // namespace

DaoError::DaoError(int number_, QString description_, QString source_)
    : number(number_), description(std::move(description_)), source(std::move(source_)) {
    m_what = QStringLiteral("%1 %2").arg(number).arg(description).toUtf8();
}

QString errorText(int number) {
    for (const auto& e : kErrorTexts)
        if (e.number == number) return QString::fromUtf8(e.text);
    return QStringLiteral("Application-defined or object-defined error.");
}

QString conversionErrorText(const QString& field, const QString& value) {
    return errorText(3421) + QStringLiteral(" The field ") + field + QStringLiteral(" cannot hold '") + value + QStringLiteral("'.");
}

DaoError makeError(int number, const QString& source, const QStringList& args) {
    const QString text = errorText(number);
    QString filled;
    filled.reserve(text.size() + 32);
    int next = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('|')) {
            filled += next < args.size() ? args[next] : QString();
            ++next;
        } else {
            filled += c;
        }
    }
    return DaoError(number, filled, source);
}

bool raisedByRowValues(const DaoError& error) { return error.number == 3000 || error.number == 3464; }

}  // namespace dao
