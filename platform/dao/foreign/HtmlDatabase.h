#pragma once
// HtmlDatabase: a web page read as a database ("HTML Import;"), each of its tables a table.
//
// The page is the database. Every <table> that has at least one row of cells is a table, in the
// order the page holds them, named by its <caption>, or else Table1, Table2, ... by its place among
// the tables that have none (a name that an earlier table already has gets _1, _2, ...). The first row
// holds the names (an empty one becomes F and its column, as in delimited text); every field is Text
// (255). A cell reads as a browser shows it: runs of blanks and line breaks are one blank, the ends
// are trimmed, a <br> is a line break (CR LF), and a cell with nothing to show is Null. A cell that
// spans columns fills its first and leaves the others Null; a nested table is left out of its cell
// and is a table of its own.
//
// The encoding: a byte-order mark wins, else the page's own <meta charset> or
// <meta http-equiv="Content-Type" content="...; charset=...">, else Windows-1252 (TextDecoder). A
// page that declares UTF-16 without a mark is read as UTF-8, since its declaration was readable as
// bytes. The page is parsed once when it opens (gumbo) and held in memory; pages are small.
//
// A page that is not there raises 3024; a file with NUL bytes (no text) or without a table 3011.

#include "ForeignDatabase.h"
#include "TextDecoder.h"

#include <QByteArray>

namespace dao::foreign {

// One table of the page, its cells already read.
class HtmlTable : public ForeignTable {
public:
    HtmlTable(QString name, std::vector<FieldInfo> fields, std::vector<QVariantList> rows)
        : m_name(std::move(name)), m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    QString name() const override { return m_name; }
    const std::vector<FieldInfo>& fields() const override { return m_fields; }
    long rowCount() const override { return static_cast<long>(m_rows.size()); }
    QVariantList row(long index) const override;

private:
    QString m_name;
    std::vector<FieldInfo> m_fields;
    std::vector<QVariantList> m_rows;
};

class HtmlDatabase : public ForeignDatabase {
public:
    // name: the page.
    static std::unique_ptr<HtmlDatabase> open(const QString& name, const QString& connect);
    // The same on bytes already in memory (tests, fuzzing).
    static std::unique_ptr<HtmlDatabase> fromBytes(const QByteArray& bytes, const QString& name = {}, const QString& connect = {});

    QStringList tableNames() const override;
    std::unique_ptr<ForeignTable> openTable(const QString& name) const override;
    TextDecoder::Encoding encoding() const { return m_encoding; }

private:
    HtmlDatabase(const QString& name, const QString& connect) : ForeignDatabase(name, connect) {}
    void read(const QByteArray& bytes);

    TextDecoder::Encoding m_encoding = TextDecoder::Encoding::Cp1252;
    std::vector<HtmlTable> m_tables;
};

}  // namespace dao::foreign
