// The report file reader on any bytes: it reads a report or refuses the file with the report
// component's error, and a report it read writes back to a text that reads the same.
#include "FuzzSupport.h"
#include "report/ReportError.h"
#include "report/ReportFile.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    report::ReportDefinition def;
    try {
        def = report::parseReport(text, QStringLiteral("fuzz.rpt"));
    } catch (const report::ReportError&) {
        return 0;   // a damaged file, reported with its number
    }
    const report::ReportDefinition again = report::parseReport(report::formatReport(def), QStringLiteral("fuzz.rpt"));
    FUZZ_CHECK(again.title == def.title && again.query == def.query && again.columns.size() == def.columns.size());
    return 0;
}
