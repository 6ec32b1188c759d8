/*
 * Turns a grid error number into its message text, fills each '|' mark in turn from a list of
 * arguments, and wraps the result in a dao::DaoError with the source "Grid". gridError calls
 * gridErrorText, which looks up the pattern and then does the filling.
 */
#include "grid/GridErrors.h"

namespace grid {

namespace {

QString pattern(int number) {
    switch (number) {
    case kErrItemNotFound: return QStringLiteral("Item not found in this collection.");
    case kErrConversion: return QStringLiteral("Data type conversion error.");
    case kErrNoCurrentRow: return QStringLiteral("No current record.");
    case kErrDeleteCancelled: return QStringLiteral("The deletion was cancelled.");
    case kErrUpdateCancelled: return QStringLiteral("The update was cancelled.");
    case kErrNotInList: return QStringLiteral("The value '|' is not in the list of this column.");
    case kErrNotUpdatable: return QStringLiteral("This change is not allowed here.");
    case kErrNoDataSource: return QStringLiteral("The grid is not bound to any records.");
    case kErrLayoutFileMissing: return QStringLiteral("The layout file '|' cannot be opened.");
    case kErrLayoutFileDamaged: return QStringLiteral("The layout file '|' is damaged at line |: |");
    case kErrLayoutVersion: return QStringLiteral("The layout file '|' was written in version | of the layout format, which this program cannot read.");
    case kErrLayoutNotFound: return QStringLiteral("The layout file '|' has no layout named '|'.");
    case kErrLayoutWrite: return QStringLiteral("The layout file '|' could not be written: |");
    // An unknown number has its own digits put into the fallback's one mark before filling, so no
    // '|' is left for the arguments: 6199 gives "Grid error 6199." whatever args hold.
    default: return QStringLiteral("Grid error |.").replace('|', QString::number(number));
    }
}

}  // namespace

QString gridErrorText(int number, const QStringList& args) {
    const QString p = pattern(number);
    QString out;
    int next = 0;
    for (QChar c : p) {
        // Marks beyond the supplied arguments become empty, and extra arguments are ignored:
        // kErrLayoutNotFound given only a file name ends "has no layout named ''."
        if (c == '|') out += next < args.size() ? args[next++] : QString();
        else out += c;
    }
    return out;
}

dao::DaoError gridError(int number, const QStringList& args) {
    return dao::DaoError(number, gridErrorText(number, args), QStringLiteral("Grid"));
}

}  // namespace grid
