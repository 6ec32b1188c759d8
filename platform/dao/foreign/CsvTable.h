#pragma once
// CsvTable: one delimited text file read as a table, as the engine's text driver reads it.
//
// Row 1 holds the names; a name left empty becomes F1, F2, ... by its column. Fields are separated by
// commas; a field in double quotes may hold commas and line breaks, and a quote inside it is doubled.
// An empty field is Null, and a row shorter than the names leaves its last fields Null. Every field is
// Text (255), so leading zeros and day-first dates arrive as written. The encoding is the file's
// byte-order mark, else UTF-8 when the whole file is valid UTF-8, else Windows-1252 (TextDecoder).
//
// Opening reads the file once, a block at a time: it settles the encoding, counts the rows, notes
// where every kRowsPerMark-th row starts and checks that the file is text that can be read whole. A
// row is found from the mark before it and read and decoded only when asked for, from the file, so
// that a large file costs one mark for many rows and one block of its text, never the whole file
// nor a mark a row. These raise 3011, naming the file, the reason and the line: a NUL byte (no
// text), no row of names, more columns than can be read (said at the end of the names), a field
// longer than a field can be (said as soon as it passes the limit, the rest of it unread), and a
// quoted field still open at the end of the file, which would otherwise swallow every row after it.
// A name that an earlier column already has becomes F and its column (with _1, _2, ... while that too
// is taken), so that every field can be told apart. A UTF-16 file is turned into UTF-8 block by block
// into a temporary file, which is then read as above.
//
// While a ReadProgress lives, the opening reports how far it has come after each block and stops with
// 3059 when it is told to.

#include "ForeignDatabase.h"
#include "TextDecoder.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

class QIODevice;

namespace dao::foreign {

// While it lives, a text file being opened reports how far its reading has come: watch(done, total)
// in bytes, after each block. An answer of false stops the opening with 3059 (operation canceled by
// user). One at a time, on the one thread; the one made last is in force.
class ReadProgress {
public:
    using Watch = std::function<bool(qint64 done, qint64 total)>;
    explicit ReadProgress(Watch watch);
    ~ReadProgress();
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;
    // Tells the watch in force; raises 3059 when it answers false.
    static void report(qint64 done, qint64 total);

private:
    Watch m_watch;
    ReadProgress* m_previous;
};

class CsvTable : public ForeignTable {
public:
    // path: the file; name: the table's name as the database lists it.
    static std::unique_ptr<CsvTable> open(const QString& path, const QString& name);
    // The same on bytes already in memory (tests, fuzzing).
    static std::unique_ptr<CsvTable> fromBytes(const QByteArray& bytes, const QString& name);
    ~CsvTable() override;

    // The most columns a file may have and be read: one fewer than SQLite's 2,000 columns of a
    // result, which hold the row id beside the fields.
    static constexpr qsizetype kMostColumns = 1999;
    // The longest field a file may have and be read, in characters (a memo's, as the engine's text
    // driver reads it): a longer one is refused when the file is opened, naming its line, so that
    // opening and importing stay bounded by the fields that can be imported.
    static constexpr qint64 kLongestField = 65535;
    // The bytes read at a time, when opening and when reading rows.
    static constexpr qint64 kBlock = 1 << 20;
    // Rows to one mark of where a row starts: a row asked for out of turn is found by reading at most
    // this many rows from its mark, and rows read in turn follow each other without a search.
    static constexpr long kRowsPerMark = 64;

    QString name() const override { return m_name; }
    const std::vector<FieldInfo>& fields() const override { return m_fields; }
    long rowCount() const override;
    QVariantList row(long index) const override;
    TextDecoder::Encoding encoding() const { return m_encoding; }

    // The fields of one line of text (a row's bytes without its line break), in that encoding;
    // an empty field is Null. expected: the number of fields the caller expects, room made for them.
    static QVariantList splitRow(const char* begin, const char* end, TextDecoder::Encoding encoding, qsizetype expected = 0);

private:
    CsvTable();
    // Reads the file from its start: its mark, then scan() and the names.
    void readFile(const QString& name, const QString& path);
    // UTF-16 text turned into UTF-8 in a temporary file, which becomes the file read.
    void convertUtf16(qint64 mark);
    // One pass over the text: rows, encoding, and every refusal.
    void scan();
    // The bytes [start, start + length) of the file read, from the block read last where it holds them.
    QByteArray bytesAt(qint64 start, qint64 length) const;
    // The bytes from offset on, as many as the block in hand holds from there (a block is read from
    // offset when it holds none); empty at the end of the text.
    QByteArrayView bytesFrom(qint64 offset) const;
    // Where the row that starts at start ends: at its first line break outside quotes, else at the
    // end of the text. The quotes are told as scan() tells them.
    qint64 rowEnd(qint64 start) const;
    // Where the row after one that ends at end starts: past the line breaks and blank lines.
    qint64 nextRowStart(qint64 end) const;

    QString m_name;
    QString m_path;                          // the file as errors name it
    std::unique_ptr<QIODevice> m_device;     // the file read (the file itself, its UTF-8 copy, or bytes)
    QByteArray m_owned;                      // the bytes of fromBytes
    qint64 m_start = 0;                      // where the text starts (past the mark)
    qint64 m_size = 0;                       // where it ends
    TextDecoder::Encoding m_encoding = TextDecoder::Encoding::Cp1252;
    bool m_declared = false;                 // the encoding came from the mark
    std::vector<FieldInfo> m_fields;
    qint64 m_namesStart = -1;                // the row of names
    qint64 m_namesEnd = -1;
    long m_rowCount = 0;                     // the data rows
    std::vector<qint64> m_marks;             // the first byte of rows 0, kRowsPerMark, 2 * kRowsPerMark, ...
    mutable long m_lastRow = -1;             // the row read last, where it starts and where it ends
    mutable qint64 m_lastStart = -1;
    mutable qint64 m_lastEnd = -1;
    mutable QByteArray m_block;              // the block read last
    mutable qint64 m_blockStart = -1;
};

}  // namespace dao::foreign
