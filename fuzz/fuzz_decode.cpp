// The decoding class on any bytes and any declared name: the first byte of the input picks how much
// of it is the declared charset, the rest is the file. Whatever the encoding found, decoding never
// fails, text written back in that encoding decodes to itself, and a byte-order mark is found only
// at the start.
#include "FuzzSupport.h"
#include "dao/foreign/TextDecoder.h"

#include <QByteArray>

#include <cstdint>

using dao::foreign::TextDecoder;
using Enc = TextDecoder::Encoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    if (size == 0) return 0;
    const qsizetype nameLength = std::min<qsizetype>(data[0] % 24, qsizetype(size) - 1);
    const QString declared = QString::fromLatin1(reinterpret_cast<const char*>(data) + 1, nameLength);
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1 + nameLength, qsizetype(size) - 1 - nameLength);

    Enc named = Enc::Cp1252;
    const bool known = TextDecoder::encodingForName(declared, &named);
    Enc marked = Enc::Cp1252;
    const int mark = TextDecoder::byteOrderMark(bytes, &marked);
    const Enc found = TextDecoder::detect(bytes, declared);
    // Undeclared bytes are UTF-8 when they are UTF-8 throughout, else Windows-1252.
    const Enc undeclared = TextDecoder::isValidUtf8(bytes) ? Enc::Utf8 : Enc::Cp1252;
    FUZZ_CHECK(found == (mark ? marked : known ? named : undeclared));
    FUZZ_CHECK(mark == 0 || TextDecoder::byteOrderMark(marked) == bytes.left(mark));

    const QString text = TextDecoder::decode(bytes, declared);
    FUZZ_CHECK(text == TextDecoder::decode(bytes.mid(mark), found));
    // Text that came out of a decoder goes back and comes out again unchanged in any Unicode form.
    for (const Enc e : {Enc::Utf8, Enc::Utf16LE, Enc::Utf16BE}) {
        FUZZ_CHECK(TextDecoder::decode(TextDecoder::encode(text, e), e) == text);
        FUZZ_CHECK(TextDecoder::decode(TextDecoder::byteOrderMark(e) + TextDecoder::encode(text, e)) == text);
    }
    // Windows-1252 keeps what fits and marks what does not: one byte a character, a character beyond
    // the first plane (two UTF-16 units) among them.
    const QByteArray cp1252 = TextDecoder::encode(text, Enc::Cp1252);
    FUZZ_CHECK(cp1252.size() == text.toUcs4().size());
    if (TextDecoder::fitsCp1252(text)) FUZZ_CHECK(TextDecoder::decode(cp1252, Enc::Cp1252) == text);
    return 0;
}
