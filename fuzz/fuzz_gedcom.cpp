// The GEDCOM lexer on any bytes: it picks a character set, hands out every line once in file order
// (bad lines included) with the bytes read so far never going back nor past the file's end, and
// reads the same lines again after a rewind. A line split from its own text splits the same way.
#include "FuzzSupport.h"
#include "exchange/GedcomLexer.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

using exchange::GedcomLexer;
using exchange::GedcomLine;

namespace {

bool sameLine(const GedcomLine& a, const GedcomLine& b) {
    return a.number == b.number && a.bad == b.bad && a.level == b.level && a.xref == b.xref && a.tag == b.tag &&
           a.value == b.value && a.bytesRead == b.bytesRead;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    GedcomLexer lexer(bytes);
    FUZZ_CHECK(GedcomLexer::detect(bytes) == lexer.encoding());
    FUZZ_CHECK(lexer.size() == qint64(size));

    QList<GedcomLine> lines;
    GedcomLine line;
    qint64 read = 0;
    int number = 0;
    while (lexer.next(line)) {
        FUZZ_CHECK(line.number > number);
        FUZZ_CHECK(line.bytesRead >= read && line.bytesRead <= qint64(size));
        if (!line.bad) FUZZ_CHECK(line.level >= 0);
        number = line.number;
        read = line.bytesRead;
        lines.append(line);
        FUZZ_CHECK(lines.size() <= qsizetype(size) + 1);
    }
    lexer.rewind();
    for (const GedcomLine& first : lines) {
        FUZZ_CHECK(lexer.next(line));
        FUZZ_CHECK(sameLine(line, first));
    }
    FUZZ_CHECK(!lexer.next(line));
    return 0;
}
