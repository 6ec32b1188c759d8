#include "records/certificates/CertTable.h"

#include "core/RecordTypes.h"

#include <algorithm>

namespace certs {

namespace {

// The functions of the registered tables. Filled while the programs' static objects are made, so
// it is made on first use, whatever file registers first; a table is made when it is first asked for.
std::vector<const CertTable& (*)()>& registered() {
    static std::vector<const CertTable& (*)()> tables;
    return tables;
}

}  // namespace

TableRegistration::TableRegistration(const CertTable& (*table)()) { registered().push_back(table); }

std::vector<const CertTable*> allTables() {
    std::vector<const CertTable*> tables;
    for (const auto table : registered()) tables.push_back(&table());
    std::sort(tables.begin(), tables.end(), [](const CertTable* a, const CertTable* b) {
        return QLatin1String(a->window).compare(QLatin1String(b->window), Qt::CaseInsensitive) < 0;
    });
    return tables;
}

const CertTable* tableFor(const QString& window) {
    for (const CertTable* table : allTables())
        if (window.compare(QLatin1String(table->window), Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

const CertTable* tableForCode(const QString& code) {
    for (const core::RecordType& t : core::recordTypes())
        if (t.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0) return tableFor(t.window);
    return nullptr;
}

QStringList codesOf(const CertTable& table) {
    QStringList codes;
    for (const core::RecordType& t : core::recordTypes())
        if (t.window.compare(QLatin1String(table.window), Qt::CaseInsensitive) == 0) codes << t.code;
    return codes;
}

}  // namespace certs
