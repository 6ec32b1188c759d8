// The decoding class and the delimited-text reader on any bytes: Windows-1252 takes every byte
// there and back; the reader reads a table or refuses the file with 3011, every row has one value
// per field, the names can be told apart, and what it read, written by the text writer, reads back
// the same.
#include "FuzzSupport.h"
#include "dao/Constants.h"
#include "dao/DaoError.h"
#include "dao/foreign/CsvTable.h"
#include "dao/foreign/SelectInto.h"
#include "dao/foreign/TextDecoder.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>

using dao::foreign::CsvTable;
using dao::foreign::TextDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString cp1252 = TextDecoder::decode(bytes, TextDecoder::Encoding::Cp1252);
    FUZZ_CHECK(TextDecoder::fitsCp1252(cp1252));
    FUZZ_CHECK(TextDecoder::encode(cp1252, TextDecoder::Encoding::Cp1252) == bytes);
    const QString any = TextDecoder::decode(bytes);
    FUZZ_CHECK(TextDecoder::decode(TextDecoder::encode(any, TextDecoder::Encoding::Utf8), TextDecoder::Encoding::Utf8) == any);

    std::unique_ptr<CsvTable> table;
    try {
        table = CsvTable::fromBytes(bytes, QStringLiteral("fuzz.csv"));
    } catch (const dao::DaoError& e) {
        FUZZ_CHECK(e.number == 3011);
        return 0;
    }
    QStringList names;
    QSet<QString> seen;
    std::vector<int> types;
    for (const auto& f : table->fields()) {
        FUZZ_CHECK(!f.name.isEmpty() && f.type == dao::dbText && f.size == 255);
        FUZZ_CHECK(!seen.contains(f.name.toLower()));
        seen.insert(f.name.toLower());
        names << f.name;
        types.push_back(dao::dbText);
    }
    std::vector<QVariantList> rows;
    for (long r = 0; r < table->rowCount(); ++r) {
        rows.push_back(table->row(r));
        FUZZ_CHECK(rows.back().size() == names.size());
    }

    // Written back and read again, the same table. A name or value holding NUL cannot be read back
    // as text, and names are read trimmed, so only what the writer can carry is compared.
    const QByteArray written = dao::foreign::csvText(names, types, rows);
    if (written.contains('\0')) return 0;
    for (const QString& n : names)
        if (n != n.trimmed()) return 0;
    auto again = CsvTable::fromBytes(written, QStringLiteral("again.csv"));
    FUZZ_CHECK(again->fields().size() == table->fields().size());
    for (size_t i = 0; i < again->fields().size(); ++i) FUZZ_CHECK(again->fields()[i].name == names[qsizetype(i)]);
    FUZZ_CHECK(again->rowCount() == table->rowCount());
    for (long r = 0; r < again->rowCount(); ++r) FUZZ_CHECK(again->row(r) == rows[size_t(r)]);
    return 0;
}
