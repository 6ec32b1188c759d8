#pragma once
// The report component's errors: a number and a text that the caller shows.
//
// A report that fails prints nothing. The number tells the kind of failure; the text names the
// file, query, field or line concerned, so the caller's box can show it as it stands.

#include <QByteArray>
#include <QString>

#include <exception>

namespace report {

enum ErrorNumber : int {
    errReportFileMissing = 21001,   // the report file is not in the folder it is looked up in
    errReportFileInvalid = 21002,   // the report file cannot be read, or a line of it is wrong
    errDataFileMissing = 21003,     // no data file given for the report, or it cannot be opened
    errQueryMissing = 21004,        // the data file has no saved query of the name the report reads
    errFieldMissing = 21005,        // the report names a field that the query does not give
    errNoPrinter = 21006,           // the destination is the printer and there is none
    errPrintFailed = 21007,         // the printer or the output file could not be written
    errQueryFailed = 21008,         // the saved query exists but could not be read
};

class ReportError : public std::exception {
public:
    ReportError(int number, QString description);
    const char* what() const noexcept override { return m_what.constData(); }

    int number = 0;
    QString description;

private:
    QByteArray m_what;
};

}  // namespace report
