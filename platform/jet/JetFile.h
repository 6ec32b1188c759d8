#pragma once
// JetFile: a genuine Jet database file (Jet 3 or Jet 4), opened read-only.
//
// The version-1 installations are Jet files written on Windows. This layer lists their tables and
// fields with the engine's type numbers and sizes, and reads a table forward, one row at a time.
// Nothing is ever written: Execute raises the engine's read-only error (3027). Errors are the
// engine's DaoError numbers: 3024 for a missing file, 3343 for a file that is not a Jet database,
// 3078 for an unknown table.
//
// Dates come through exactly as stored (a double counting days from 30 December 1899, negative
// before it), also before 1900 and before the year 1000, as a calendar date and a time of day in no
// time zone. A zero-length text reads as Null, as the library does not tell the two apart. A long
// binary (OLE) value is read whole, following its pages; one whose pages cannot be followed to its
// stated length raises 3049 naming the table, the field and the row. One thread, like the rest of
// the engine.

#include "dao/DaoError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace jet {

// True when the file starts with a Jet header ("Standard Jet DB" at byte 4).
bool isJetFile(const QString& path);

struct FieldInfo {
    QString name;
    int type = 0;      // dao::dbText, dao::dbLong, ... (the engine's type numbers)
    long size = 0;     // characters for Text, bytes for the fixed types, 0 for Memo and binary
};

namespace detail {
struct FileState;
struct ReaderState;
}

// One table read from its first row to its last.
class TableReader {
public:
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    // Moves to the next row; false after the last.
    bool next();
    const std::vector<FieldInfo>& fields() const;
    int fieldIndex(const QString& name) const;   // without regard to case; -1 when absent
    // A field of the current row as the dao layer gives it: QString, int, double, -1/0 for Yes/No,
    // QDateTime (in UTC, that is in no time zone), QByteArray, or Null.
    QVariant value(int field) const;

private:
    friend class JetFile;
    explicit TableReader(std::unique_ptr<detail::ReaderState> state);
    std::unique_ptr<detail::ReaderState> d;
};

class JetFile {
public:
    static std::unique_ptr<JetFile> open(const QString& path);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    QString path() const;
    int version() const;                  // 3 or 4
    QStringList tableNames() const;       // user tables, in the file's order
    bool hasTable(const QString& name) const;
    std::vector<FieldInfo> fields(const QString& table) const;
    long rowCount(const QString& table) const;
    std::unique_ptr<TableReader> read(const QString& table) const;

    // The file is never written.
    [[noreturn]] void Execute(const QString& sql);

private:
    JetFile() = default;
    std::shared_ptr<detail::FileState> d;
};

}  // namespace jet
