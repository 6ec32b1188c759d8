// The web-page reader on any bytes: it reads tables or refuses the page with 3011; every table has a
// name no other table has, fields that can be told apart, and one value per field in every row; and
// what it read, written by the page writer, reads back the same. The decoding class is on the way in,
// with whatever charset the page declares.
#include "ForeignTableChecks.h"
#include "dao/DaoError.h"
#include "dao/foreign/HtmlDatabase.h"
#include "dao/foreign/HtmlWriter.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>

using dao::foreign::HtmlDatabase;

namespace {

// A value as the writer keeps it: runs of blanks read back as one, as a browser shows them, and
// every line break reads back as CR LF; the reader gives only what reads back the same.
bool keptByTheWriter(const QVariant& v) {
    if (v.isNull()) return true;
    const QString s = v.toString();
    if (s.contains(QChar(0))) return false;
    for (const QString& line : s.split(QStringLiteral("\r\n")))
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line != line.simplified()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    std::unique_ptr<HtmlDatabase> page;
    try {
        page = HtmlDatabase::fromBytes(bytes, QStringLiteral("fuzz.htm"));
    } catch (const dao::DaoError& e) {
        FUZZ_CHECK(e.number == 3011);
        return 0;
    }
    QSet<QString> tables;
    for (const QString& name : page->tableNames()) {
        FUZZ_CHECK(!name.isEmpty() && !tables.contains(name.toLower()));
        tables.insert(name.toLower());
        auto table = page->openTable(name);
        const fuzz::ReadTable read = fuzz::readTextTable(*table);
        bool kept = keptByTheWriter(name);
        for (const QString& n : read.names) kept = kept && keptByTheWriter(n);
        for (const QVariantList& row : read.rows)
            for (const QVariant& v : row) kept = kept && keptByTheWriter(v);
        if (!kept) continue;

        // Written as a page and read again: the same table.
        auto again = HtmlDatabase::fromBytes(dao::foreign::htmlText(name, read.names, read.types, read.rows));
        FUZZ_CHECK(again->tableNames() == QStringList{name});
        fuzz::checkSameTable(*again->openTable(name), read);
    }
    return 0;
}
