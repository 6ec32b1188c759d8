#include "records/certificates/CertCommands.h"

#include "records/SourceTypeInfo.h"

namespace certs {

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
