#pragma once
// TextDecoder: the one place where bytes of another program's text file become text and back.
//
// The encoding of a file is found in this order: a byte-order mark wins; failing that, what the file
// declares of itself (an HTML charset, a dBase language byte or .cpg file, a Paradox code page, read
// by the back end and handed in here as a name); failing that, UTF-8 when every byte of the file is
// valid UTF-8 (what most programs write today, without a mark), else Windows-1252, which the files
// of Windows programs were written in. A Windows-1252 text with any character beyond ASCII is almost
// never valid UTF-8, so the test tells the two apart. Qt 6 has no Windows-1252 codec, so the table for it is
// our own and converts both ways; so are the tables of the other code pages a dBase or Paradox file
// may declare (DOS 437, 850, 852 and 866; Windows 1250, 1251, 1253 and 1254). A declaration of any
// other code page reads as Windows-1252. ANSEL, the character set of older GEDCOM files, has a table of our
// own too: its combining marks come before the letter they sit on, where Unicode's come after.

#include <QByteArray>
#include <QString>

namespace dao::foreign {

class TextDecoder {
public:
    enum class Encoding { Cp1252, Utf8, Utf16LE, Utf16BE, Ansel, Cp437, Cp850, Cp852, Cp866, Cp1250, Cp1251, Cp1253, Cp1254 };

    // The encoding that a declared name stands for ("UTF-8", "windows-1252", "ISO-8859-1", "cp850",
    // "IBM437", "1251", ...); false for an empty or unknown name. Latin-1 and ASCII are read as
    // Windows-1252, as browsers do.
    static bool encodingForName(const QString& name, Encoding* encoding);

    // The length of the byte-order mark at the start of bytes (0 for none) and its encoding.
    static int byteOrderMark(const QByteArray& bytes, Encoding* encoding);

    // Byte-order mark, else the declared name, else UTF-8 when the bytes are valid UTF-8, else
    // Windows-1252.
    static Encoding detect(const QByteArray& bytes, const QString& declared = {});

    // True when bytes are UTF-8 throughout: no stray or missing continuation byte, no overlong
    // form, no surrogate, nothing beyond U+10FFFF, no sequence cut short at the end.
    static bool isValidUtf8(const char* data, qsizetype size);
    static bool isValidUtf8(const QByteArray& bytes) { return isValidUtf8(bytes.constData(), bytes.size()); }

    // The same test on a file read in pieces: feed() each piece in order, then valid().
    class Utf8Check {
    public:
        void feed(const char* data, qsizetype size);
        // False once a byte broke the rules, or when the last sequence is not complete.
        bool valid() const { return m_valid && m_need == 0; }
        // False once a byte broke the rules; a sequence still waiting for its bytes is no fault yet.
        bool validSoFar() const { return m_valid; }

    private:
        bool m_valid = true;
        int m_need = 0;               // continuation bytes still to come
        unsigned char m_low = 0x80;   // the range the next continuation byte must fall in
        unsigned char m_high = 0xBF;
    };

    // Bytes without their byte-order mark, in a known encoding. Bytes that are no valid UTF-8 or
    // UTF-16 become U+FFFD; every byte has a Windows-1252 character (the five it leaves unassigned
    // read as the control characters of the same number, as Windows reads them). A byte that another
    // Windows code page leaves unassigned reads the same way below 0xA0 and as U+FFFD above. ANSEL's marks are
    // moved after their letter and the text is composed (NFC), so "E" with an acute is one "É"; an
    // ANSEL byte with no character is U+FFFD.
    static QString decode(const QByteArray& bytes, Encoding encoding);
    // detect, then decode without the byte-order mark.
    static QString decode(const QByteArray& bytes, const QString& declared = {});

    // True when every character of text has a Windows-1252 byte.
    static bool fitsCp1252(const QString& text);
    // The text in an encoding, without a byte-order mark; a character that Windows-1252 (or ANSEL,
    // or another code page) lacks becomes '?'.
    static QByteArray encode(const QString& text, Encoding encoding);
    // The byte-order mark of an encoding (empty for Windows-1252 and ANSEL).
    static QByteArray byteOrderMark(Encoding encoding);
};

}  // namespace dao::foreign
