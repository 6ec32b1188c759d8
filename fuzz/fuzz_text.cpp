// The decoding class and the delimited-text reader on any bytes: Windows-1252 takes every byte
// there and back; the reader reads a table or refuses the file with 3011, every row has one value
// per field, the names can be told apart, and what it read, written by the text writer, reads back
// the same.
#include "ForeignTableChecks.h"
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
    const fuzz::ReadTable read = fuzz::readTextTable(*table);

    // Written back and read again, the same table. A name or value holding NUL cannot be read back
    // as text, and names are read trimmed, so only what the writer can carry is compared.
    const QByteArray written = dao::foreign::csvText(read.names, read.types, read.rows);
    if (written.contains('\0')) return 0;
    for (const QString& n : read.names)
        if (n != n.trimmed()) return 0;
    fuzz::checkSameTable(*CsvTable::fromBytes(written, QStringLiteral("again.csv")), read);
    return 0;
}
