#pragma once
// CsvTable: one delimited text file read as a table, as the engine's text driver reads it.
//
// Row 1 holds the names; a name left empty becomes F1, F2, ... by its column. Fields are separated by
// commas; a field in double quotes may hold commas and line breaks, and a quote inside it is doubled.
// An empty field is Null, and a row shorter than the names leaves its last fields Null. Every field is
// Text (255), so leading zeros and day-first dates arrive as written. The encoding is the file's
// byte-order mark, else UTF-8 when the whole file is valid UTF-8, else Windows-1252 (TextDecoder).
//
// Opening reads the file once: it settles the encoding, indexes where each row starts and checks
// that the file is text that can be read whole. A row is read and decoded only when asked for, from
// the file mapped into memory, so a large file costs a few bytes a row. These raise 3011, naming the
// file, the reason and the line: a NUL byte (no text), no row of names, and a quoted field still
// open at the end of the file, which would otherwise swallow every row after it. A name that an
// earlier column already has becomes F and its column (with _1, _2, ... while that too is taken), so
// that every field can be told apart.

#include "ForeignDatabase.h"
#include "TextDecoder.h"

#include <QByteArray>
#include <QFile>

namespace dao::foreign {

class CsvTable : public ForeignTable {
public:
    // path: the file; name: the table's name as the database lists it.
    static std::unique_ptr<CsvTable> open(const QString& path, const QString& name);
    // The same on bytes already in memory (tests, fuzzing).
    static std::unique_ptr<CsvTable> fromBytes(const QByteArray& bytes, const QString& name);

    // The most columns a file may have and be read: one fewer than SQLite's 2,000 columns of a
    // result, which hold the row id beside the fields.
    static constexpr qsizetype kMostColumns = 1999;
    // The longest field a file may have and be read, in characters (a memo's, as the engine's text
    // driver reads it): a longer one is refused when the file is opened, naming its line, so that
    // opening and importing stay bounded by the fields that can be imported.
    static constexpr qint64 kLongestField = 65535;

    QString name() const override { return m_name; }
    const std::vector<FieldInfo>& fields() const override { return m_fields; }
    long rowCount() const override;
    QVariantList row(long index) const override;
    TextDecoder::Encoding encoding() const { return m_encoding; }

    // The fields of one line of text (a row's bytes without its line break), in that encoding;
    // an empty field is Null. expected: the number of fields the caller expects, room made for them.
    static QVariantList splitRow(const char* begin, const char* end, TextDecoder::Encoding encoding, qsizetype expected = 0);

private:
    CsvTable() = default;
    void readNames(const QString& name, const QString& path);
    void indexRows();
    // The line of the file (from 1) on which the byte at offset stands.
    qint64 lineAt(qint64 offset) const;

    QString m_name;
    QString m_path;                 // the file as errors name it
    QFile m_file;
    QByteArray m_owned;             // the bytes when not mapped (UTF-16 turned into UTF-8, tests)
    const char* m_data = nullptr;
    qint64 m_size = 0;
    TextDecoder::Encoding m_encoding = TextDecoder::Encoding::Cp1252;
    std::vector<FieldInfo> m_fields;
    qint64 m_firstRow = 0;          // where the row after the names starts
    std::vector<qint64> m_rows;     // start of each data row, then the end
};

}  // namespace dao::foreign
