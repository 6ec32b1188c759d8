#pragma once
// GedcomLexer: the lines of a GEDCOM file as {line, level, xref, tag, value}, decoded and with their
// CONC and CONT lines folded into the value they continue.
//
// The character set: a byte-order mark wins; a file in UTF-16 without one is known by its zero
// bytes; otherwise the header's "1 CHAR" line decides: UTF-8, UNICODE (UTF-16), ASCII and ANSEL mean
// what they say, and ANSI or anything else is read as Windows-1252. The bytes are decoded by the one
// decoding class, TextDecoder. Lines may end in CR LF, LF or CR.
//
// A line folds the CONC lines that follow it one level down (joined directly) and the CONT lines
// (joined after CR LF), in file order, so a reader never sees them. A line whose first word is not a
// number is handed out as a bad line, and the lines that follow are read as usual.
//
// The lexer knows no widgets; it reports how many bytes of the file lie behind the current line,
// so that a window can show progress in bytes.

#include "dao/foreign/TextDecoder.h"

#include <QByteArray>
#include <QString>
#include <QVector>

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

    explicit GedcomLexer(QByteArray bytes);

    // The character set the file is read in, and the header's "1 CHAR" value as written (empty
    // when the header names none).
    Encoding encoding() const { return m_encoding; }
    QString declaredCharset() const { return m_declared; }
    qint64 size() const { return m_bytes.size(); }

    // Back to the first line; every pass reads the file from its start.
    void rewind() { m_next = 0; }
    // The next logical line; false at the end of the file.
    bool next(GedcomLine& line);

    // Splits one line of text (already decoded, without its line end).
    static GedcomLine split(const QString& text);
    // The character set of a file's bytes and the header's declared name.
    static Encoding detect(const QByteArray& bytes, QString* declared = nullptr);

private:
    struct RawLine {
        qsizetype begin = 0;   // into m_text
        qsizetype length = 0;
        qint64 endByte = 0;
    };
    void splitLines();

    QByteArray m_bytes;
    Encoding m_encoding = Encoding::Cp1252;
    QString m_declared;
    QString m_text;           // the whole file decoded, without its byte-order mark
    QVector<RawLine> m_lines;
    qsizetype m_next = 0;
};

}  // namespace exchange
