#include "records/certificates/CertTable.h"

#include "core/RecordTypes.h"
#include "dao/Constants.h"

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

int setupLength(const Box& box, const std::optional<FieldShape>& field) {
    switch (box.setup) {
    case BoxSetup::FontOnly:
        return box.length;
    case BoxSetup::Untouched:
        // A box left alone keeps its design length, but never takes more than its text field
        // holds (the time boxes are drawn for 20 and 100 characters over a field of 14), or the
        // record it was typed into could not be written.
        if (field && box.length > 0 && field->type == dao::dbText) return std::min(box.length, field->size);
        return box.length;
    case BoxSetup::TextLengthTipFont:
        if (field && field->type != dao::dbText) return 0;
        break;
    case BoxSetup::LengthTipFont:
    case BoxSetup::LengthFont:
        break;
    }
    return field ? field->size : box.length;
}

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
