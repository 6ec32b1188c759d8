// The dBase memo reader and the dBase table reader on any bytes. The first byte picks what the rest
// is: a memo file of dBase III, dBase IV or FoxPro, read block by block, where every memo lies inside
// the file and is Null only for the header block and blocks past the end; or a .dbf table (beside a
// small memo file), which opens or is refused with 3011, and whose rows hold one value of its
// field's type per field.
#include "ForeignTableChecks.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/foreign/DbfDatabase.h"
#include "dao/foreign/DbfMemo.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using dao::foreign::DbfMemo;
using dao::foreign::DbfTable;

namespace {

void readMemo(DbfMemo::Kind kind, const QByteArray& bytes) {
    const DbfMemo memo(kind, bytes.constData(), bytes.size());
    FUZZ_CHECK(memo.blockSize() > 0);
    const qint64 blocks = bytes.size() / memo.blockSize() + 2;
    for (qint64 b = 0; b < std::min<qint64>(blocks, 512); ++b) {
        const QByteArray text = memo.read(static_cast<std::uint32_t>(b));
        const qint64 start = b * memo.blockSize();
        FUZZ_CHECK(text.isNull() == (b == 0 || start >= bytes.size()));
        if (text.isNull()) continue;
        FUZZ_CHECK(text.size() <= bytes.size() - start);
        FUZZ_CHECK(QByteArray::fromRawData(bytes.constData() + start, bytes.size() - start).contains(text));
    }
    FUZZ_CHECK(memo.read(0xFFFFFFFFu).isNull() || memo.blockSize() * qint64(0xFFFFFFFFu) < bytes.size());
}

void readTable(const QByteArray& bytes) {
    static QTemporaryDir dir;
    static const bool memoWritten = [] {
        QFile memo(dir.filePath(QStringLiteral("t.dbt")));
        QByteArray m(512, '\0');
        m += QByteArray("first memo\x1A\x1A").leftJustified(512, '\0');
        m += QByteArray("\xFF\xFF\x08\x00\x0E\x00\x00\x00second", 14);
        return memo.open(QIODevice::WriteOnly) && memo.write(m) == m.size();
    }();
    FUZZ_CHECK(memoWritten);
    QFile file(dir.filePath(QStringLiteral("t.dbf")));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();

    std::unique_ptr<DbfTable> table;
    try {
        table = DbfTable::open(file.fileName(), QStringLiteral("t.dbf"));
    } catch (const dao::DaoError& e) {
        FUZZ_CHECK(e.number == 3011);
        return;
    }
    FUZZ_CHECK(!table->fields().empty());
    const long rows = table->rowCount();
    FUZZ_CHECK(rows >= 0 && rows <= bytes.size());
    for (long r = 0; r < rows; ++r) {
        const QVariantList row = table->row(r);
        FUZZ_CHECK(row.size() == qsizetype(table->fields().size()));
        for (qsizetype i = 0; i < row.size(); ++i) FUZZ_CHECK(row[i].isNull() || fuzz::valueHasType(row[i], table->fields()[size_t(i)].type));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    if (size < 1) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: readMemo(DbfMemo::Kind::DBase3, rest); break;
    case 1: readMemo(DbfMemo::Kind::DBase4, rest); break;
    case 2: readMemo(DbfMemo::Kind::FoxPro, rest); break;
    default: readTable(rest); break;
    }
    return 0;
}
