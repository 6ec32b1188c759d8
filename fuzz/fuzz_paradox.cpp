// The Paradox reader on any bytes: a file opens or is refused with 3011, and an open table gives
// named fields and, in each row, one value per field of its field's type (or Null). pxlib reads
// past its buffers on a damaged header, so the reader checks the file before pxlib sees it: a
// sanitizer's report here is a fault of that check.
#include "ForeignTableChecks.h"
#include "dao/DaoError.h"
#include "dao/foreign/ParadoxDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using dao::foreign::ParadoxTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.db")));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();

    std::unique_ptr<ParadoxTable> table;
    try {
        table = ParadoxTable::open(file.fileName(), QStringLiteral("t"));
    } catch (const dao::DaoError& e) {
        FUZZ_CHECK(e.number == 3011);
        return 0;
    }
    FUZZ_CHECK(!table->fields().empty());
    for (const auto& f : table->fields()) FUZZ_CHECK(!f.name.isEmpty());
    const long rows = table->rowCount();
    FUZZ_CHECK(rows >= 0);
    for (long r = 0; r < std::min<long>(rows, 4096); ++r) {
        QVariantList row;
        try {
            row = table->row(r);
        } catch (const dao::DaoError& e) {
            FUZZ_CHECK(e.number == 3011);   // a record the file holds no block for
            continue;
        }
        FUZZ_CHECK(row.size() == qsizetype(table->fields().size()));
        for (qsizetype i = 0; i < row.size(); ++i) FUZZ_CHECK(row[i].isNull() || fuzz::valueHasType(row[i], table->fields()[size_t(i)].type));
    }
    return 0;
}
