#include "RealDisplay.h"

#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "records/certificates/CertTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace displaytest {

namespace {

// The display goes when the tests are over, before the application object does.
class DesktopEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Desktop::shutDown(); }
};
[[maybe_unused]] const auto* const kDesktopEnvironment = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

}  // namespace

// The rows of a query on a database of the data folder, each a map from field to text; read
// through the engine layer as the programs read them. An empty list when the file cannot be read.
QList<Row> readRows(const QString& database, const QString& sql, const QString& connect) {
    QList<Row> rows;
    try {
        auto db = dao::OpenDatabase(database, false, true, connect);
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) {
            Row row;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row[rs->Fields(i).Name()] = rs->Fields(i).Value().toString();
            rows << row;
        }
    } catch (const dao::DaoError&) {
        // The program may be writing the file this moment: the caller polls again.
        return {};
    }
    return rows;
}

QPoint certBoxPoint(const QString& code, const QString& box) {
    const certs::CertTable* table = certs::tableForCode(code);
    if (!table) return {};
    for (const certs::Box& b : table->boxes)
        if (b.page == 0 && box == QLatin1String(b.objectName))
            return boxPoint(kCertPageLeft, kCertPageTop, b.left, b.top, b.width, b.height);
    return {};
}

// The visible columns of a grid layout file, in their order: a cell is reached from the first by
// pressing Tab as many times as its place in this list.
QStringList layoutColumns(const QString& file) {
    QFile f(file);
    QStringList columns;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return columns;
    static const QRegularExpression field(QStringLiteral("dataField=\"([^\"]*)\""));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(QStringLiteral("column ")) || !line.contains(QStringLiteral(" visible=1"))) continue;
        columns << field.match(line).captured(1);
    }
    return columns;
}

}  // namespace displaytest
