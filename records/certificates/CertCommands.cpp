#include "records/certificates/CertCommands.h"

#include "records/SourceTypeInfo.h"

namespace certs {

namespace {

using F = ReportField;

const std::vector<CertCommands>& rows() {
    // Certificate Only prints the certificate form, Certificate + Detail the form and every field;
    // the England and Wales death certificate holds them the other way round in its row.
    static const std::vector<CertCommands> table = {
        {.window = "BCertUK",
         .reports = {{"Menprtindex", F::Indexreport}, {"Menprtcert", F::Specialreport}, {"Menprtdetail", F::Detailreport}}},
        {.window = "DCertUK",
         .reports = {{"Menprtindex", F::Indexreport},
                     {"Menprtdetail", F::Detailreport},
                     {"Menprtcert", F::Specialreport},
                     {"Menprtspecial", F::Otherreport},
                     {"Menprtspecial1", F::Fifthreport}}},
        {.window = "MCertUK",
         .askSaveAfterDeleteColumn = true,
         .reports = {{"Menprtindex", F::Indexreport}, {"Menprtcert", F::Specialreport}, {"Menprtdetail", F::Detailreport}}},
        {.window = "BCertSCO",
         .selectChecksEdit = false,
         .reports = {{"Menprtindex", F::Indexreport}, {"Menprtdetail", F::Detailreport}, {"Menprtcert", F::Specialreport}}},
        {.window = "DCertSCO",
         .reports = {{"Menprtindex", F::Indexreport}, {"Menprtdetail", F::Specialreport}, {"Menprtcert", F::Detailreport}}},
        {.window = "MCertSCO",
         .askSaveAfterDeleteColumn = true,
         .reports = {{"Menprtindex", F::Indexreport}, {"Menprtcert", F::Specialreport}, {"Menprtdetail", F::Detailreport}}},
        {.window = "BCertIRE",
         .reports = {{"Menprtindex", F::Indexreport}, {"Menprtcert", F::Specialreport}, {"Menprtdetail", F::Detailreport}}},
        {.window = "DCertIRE",
         .reports = {{"Menprtindex", F::Indexreport},
                     {"Menprtdetail", F::Specialreport},
                     {"Menprtcert", F::Detailreport},
                     {"Menprtspecial", F::Otherreport},
                     {"Menprtspecial1", F::Fifthreport}}},
        {.window = "frmBanns", .reports = {{"Menprtindex", F::Indexreport}, {"Menprtdetail", F::Detailreport}}},
        {.window = "frmparmar", .reports = {{"Menprtindex", F::Indexreport}, {"Menprtdetail", F::Detailreport}}},
    };
    return table;
}

}  // namespace

const CertCommands& commandsFor(const QString& window) {
    for (const CertCommands& row : rows())
        if (window.compare(QLatin1String(row.window), Qt::CaseInsensitive) == 0) return row;
    return rows().front();
}

QString reportFile(const records::SourceTypeInfo& type, ReportField field) {
    switch (field) {
    case ReportField::Indexreport: return type.Indexreport;
    case ReportField::Detailreport: return type.Detailreport.trimmed();
    case ReportField::Specialreport: return type.Specialreport.trimmed();
    case ReportField::Otherreport: return type.Otherreport.trimmed();
    case ReportField::Fifthreport: return type.Fifthreport.trimmed();
    }
    return {};
}

}  // namespace certs
