#include "records/certificates/CertTable.h"

namespace certs {

std::vector<const CertTable*> allTables() {
    return {&BCertUKTable(),  &DCertUKTable(),  &MCertUKTable(),  &BCertSCOTable(), &DCertSCOTable(),
            &MCertSCOTable(), &BCertIRETable(), &DCertIRETable(), &frmBannsTable(), &frmparmarTable()};
}

const CertTable* tableFor(const QString& window) {
    for (const CertTable* table : allTables())
        if (window.compare(QLatin1String(table->window), Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

const CertTable* tableForCode(const QString& code) {
    for (const CertTable* table : allTables())
        for (const QString& own : table->codes)
            if (own.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
                return table;
    return nullptr;
}

}  // namespace certs
