#pragma once
// What the certificate windows' Select, column and print commands do differently: a member of the
// window's table (CertTable::commands). Everything else about those commands is the same in all
// ten (CertSelect.cpp, CertLayout.cpp, CertPrint.cpp).

#include <QString>

#include <vector>

namespace records {
struct SourceTypeInfo;
}

namespace certs {

// The report file fields of the record type's row that a print item can print.
enum class ReportField { Indexreport, Detailreport, Specialreport, Otherreport, Fifthreport };

// A print item of the window (objectName as in its Print menu) and the report file it prints.
struct PrintReport {
    const char* item;
    ReportField field;
};

struct CertCommands {
    bool askSaveAfterDeleteColumn = false; // "Do you want to save now" before the layout is saved
    std::vector<PrintReport> reports;      // the Print menu's items, in menu order
};

// The report file of a field of the record type's row: Indexreport as stored, the others with
// their surrounding blanks trimmed.
QString reportFile(const records::SourceTypeInfo& type, ReportField field);

}  // namespace certs
