#pragma once
// GedcomLexer: the lines of a GEDCOM file as {line, level, xref, tag, value}, decoded and with their
// CONC and CONT lines folded into the value they continue.
//
// The character set: a byte-order mark wins; a file in UTF-16 without one is known by its zero
// bytes; otherwise the header's "1 CHAR" line decides: UTF-8, UNICODE (UTF-16) and ANSEL mean what
// they say, and ANSI or any other name is read as Windows-1252. With no CHAR line, or ASCII (which
// many writers declare over bytes beyond it), the bytes decide: UTF-8 when the whole file is valid
// UTF-8, else Windows-1252. The bytes are decoded by the one
// decoding class, TextDecoder. Lines may end in CR LF, LF or CR.
//
// A line folds the CONC lines that follow it one level down (joined directly) and the CONT lines
// (joined after CR LF), in file order, so a reader never sees them. A line whose first word is not a
// number is handed out as a bad line, and the lines that follow are read as usual.
//
// The file is read as a stream through a buffer of its own: only the line being read and the one
// after it are held, so a file of any size takes the same memory. rewind() seeks back to the start.
//
// The lexer knows no widgets; it reports how many bytes of the file lie behind the current line,
// so that a window can show progress in bytes.

#include "dao/foreign/TextDecoder.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace exchange {

struct GedcomLine {
    int number = 0;          // 1-based line number in the file
    bool bad = false;        // the first word is not a level number (the text is in value)
    int level = 0;
    QString xref;            // "@I1@" on a record's level-0 line, else empty
    QString tag;
    QString value;           // after the one blank that follows the tag; CONC and CONT folded in
    qint64 bytesRead = 0;    // bytes of the file up to the end of this line and its continuations
};

class GedcomLexer {
public:
    using Encoding = dao::foreign::TextDecoder::Encoding;

    // A file held in memory.
    explicit GedcomLexer(QByteArray bytes);
    // A file read from a device that is open for reading and can seek (a QFile); the lexer owns it.
    explicit GedcomLexer(std::unique_ptr<QIODevice> device);
    ~GedcomLexer();
    GedcomLexer(const GedcomLexer&) = delete;
    GedcomLexer& operator=(const GedcomLexer&) = delete;

    // The character set the file is read in, and the header's "1 CHAR" value as written (empty
    // when the header names none).
    Encoding encoding() const { return m_encoding; }
    QString declaredCharset() const { return m_declared; }
    qint64 size() const { return m_size; }
    // True once a read of the device failed; the lines end there.
    bool readFailed() const { return m_readFailed; }

    // Back to the first line; every pass reads the file from its start.
    void rewind();
    // The next logical line; false at the end of the file.
    bool next(GedcomLine& line);

    // Splits one line of text (already decoded, without its line end).
    static GedcomLine split(const QString& text);
    // The character set of a file's bytes (the whole file, which only a file that names no set
    // needs beyond its header) and the header's declared name.
    static Encoding detect(const QByteArray& bytes, QString* declared = nullptr);

private:
    void start();
    // True when every byte of the file is valid UTF-8 (read once through; the lexer is then rewound).
    bool wholeFileIsUtf8();
    // The next physical line, decoded, and the file's offset after its line end; false at the end.
    bool rawLine(QString& text, qint64& endByte);
    // Makes sure at least need bytes lie in the buffer after m_pos, short of the end of the file;
    // false when fewer remain.
    bool fill(qsizetype need);
    char16_t unitAt(qsizetype i) const;

    std::unique_ptr<QIODevice> m_device;
    Encoding m_encoding = Encoding::Cp1252;
    QString m_declared;
    qint64 m_size = 0;
    int m_mark = 0;            // bytes of the byte-order mark
    int m_unit = 1;            // bytes to a code unit: 2 for UTF-16
    QByteArray m_buffer;       // bytes of the file from m_bufferStart
    qint64 m_bufferStart = 0;
    qsizetype m_pos = 0;       // the next unread byte in m_buffer
    bool m_atEnd = false;      // the device has no more bytes
    bool m_readFailed = false;
    int m_number = 0;          // physical lines handed out so far
    bool m_pending = false;    // the line after the current one, already read
    GedcomLine m_next;
};

}  // namespace exchange
