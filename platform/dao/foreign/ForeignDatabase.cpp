#include "ForeignDatabase.h"

#include "DbfDatabase.h"
#include "ExcelDatabase.h"
#include "HtmlDatabase.h"
#include "ParadoxDatabase.h"
#include "TextDatabase.h"

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

// The kind a connect string names: its first part, before any ';'.
QString kindOf(const QString& connect) { return connect.section(QLatin1Char(';'), 0, 0).trimmed(); }
}  // namespace

int ForeignTable::fieldIndex(const QString& name) const {
    const auto& f = fields();
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

bool ForeignDatabase::isForeignConnect(const QString& connect) {
    const QString kind = kindOf(connect);
    return !kind.isEmpty() && kind.compare(QLatin1String("MS Access"), Qt::CaseInsensitive) != 0;
}

std::unique_ptr<ForeignDatabase> ForeignDatabase::open(const QString& name, const QString& connect) {
    const QString kind = kindOf(connect);
    if (kind.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) return TextDatabase::open(name, connect);
    if (DbfDatabase::isDbfKind(kind)) return DbfDatabase::open(name, connect);
    if (isParadoxKind(kind)) return ParadoxDatabase::open(name, connect);
    if (ExcelDatabase::isExcelKind(kind)) return ExcelDatabase::open(name, connect);
    if (kind.compare(QLatin1String("HTML Import"), Qt::CaseInsensitive) == 0) return HtmlDatabase::open(name, connect);
    throw makeError(errInstallableIsamNotFound, kSource);
}

bool ForeignDatabase::hasTable(const QString& name) const {
    for (const QString& t : tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void ForeignDatabase::Execute(const QString&) { throw makeError(errReadOnly, kSource); }

}  // namespace dao::foreign
