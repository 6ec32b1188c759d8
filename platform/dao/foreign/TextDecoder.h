#pragma once
// TextDecoder: the one place where bytes of another program's text file become text and back.
//
// The encoding of a file is found in this order: a byte-order mark wins; failing that, what the file
// declares of itself (an HTML charset, a dBase language byte or .cpg file, a Paradox code page, read
// by the back end and handed in here as a name); failing that, Windows-1252, which the files of the
// programs we exchange with were written in. Qt 6 has no Windows-1252 codec, so the table for it is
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

    // Byte-order mark, else the declared name, else Windows-1252.
    static Encoding detect(const QByteArray& bytes, const QString& declared = {});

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
