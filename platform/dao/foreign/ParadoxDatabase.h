#pragma once
// ParadoxDatabase: a folder of Paradox tables ("Paradox 3.X;", "Paradox 4.X;", "Paradox 5.X;"), each
// .db file a table (ParadoxTable), read through pxlib with memos and binary fields from the .mb file
// beside it.
//
// The tables are listed by their file names without the extension ("People" for People.db); the name
// with its extension and the engine's spelling with '#' for the dot name the same table. Names are
// matched without regard to case, and only against the files the folder holds.
//
// pxlib trusts the header of the file it is given and reads past its buffers on a damaged one, so
// every file is checked first (paradoxFileProblem) and one that fails the check is no table (3011).
//
// Types read as the engine's: Alpha as Text of its length, Short as Integer, Long and AutoInc as
// Long, Money as Currency, Number and BCD as Double, Logical as Yes/No, Date, Time and Timestamp as
// Date, memos as Memo, binary, OLE and graphic fields as Long Binary. Text is decoded in the code page
// the header declares (TextDecoder), else Windows-1252. A memo whose .mb file is missing reads as
// Null. Rows are read one at a time, when asked for.

#include "ForeignDatabase.h"
#include "TextDecoder.h"

#include <QByteArray>
#include <QFile>

namespace dao::foreign {

// Why the bytes of a .db file are no Paradox table that is safe to read (a header that does not
// add up, a field of no known type, a chain of data blocks that leaves the file or loops, a record
// count that the blocks do not hold, a file cut short); empty when they are one.
QString paradoxFileProblem(const QByteArray& bytes);

// The encoding of a Paradox code page number (1252, 65001, ...); Windows-1252 for one TextDecoder
// does not know.
TextDecoder::Encoding paradoxEncoding(int codePage);

class ParadoxDatabase : public ForeignDatabase {
public:
    // name: the folder (a file names its folder). A folder that is not there raises 3044.
    static std::unique_ptr<ParadoxDatabase> open(const QString& name, const QString& connect);

    QString folder() const { return m_folder; }
    // Each .db file of the folder by its base name ("census"), or by its whole name where another
    // file has the same base name ("census.db" and "census.DB" are two tables).
    QStringList tableNames() const override;
    std::unique_ptr<ForeignTable> openTable(const QString& name) const override;
    // The .db file of a table in the folder, as tableFile finds it; empty when there is none.
    QString fileOf(const QString& table) const;

private:
    ParadoxDatabase(const QString& name, const QString& connect, QString folder)
        : ForeignDatabase(name, connect), m_folder(std::move(folder)) {}
    // The name a file of files is listed by (tableNames).
    static QString listedName(const QStringList& files, const QString& file);
    QString m_folder;
};

// True when the kind of a connect string or export target is one of the Paradox kinds.
bool isParadoxKind(const QString& kind);

namespace detail {
struct ParadoxHandle;
}

class ParadoxTable : public ForeignTable {
public:
    // path: the .db file; name: the table's name as the database lists it. A file that is not a
    // sound Paradox table raises 3011.
    static std::unique_ptr<ParadoxTable> open(const QString& path, const QString& name);
    ~ParadoxTable() override;

    QString name() const override { return m_name; }
    const std::vector<FieldInfo>& fields() const override { return m_fields; }
    long rowCount() const override { return m_rows; }
    QVariantList row(long index) const override;
    int codePage() const { return m_codePage; }
    // The file's version as pxlib tells it: 30, 35, 40, 50 or 70 (for 7.x).
    int fileVersion() const { return m_fileVersion; }

private:
    ParadoxTable() = default;
    QByteArray memoOf(const char* field, int length) const;
    QByteArray readMemoFile(qint64 at, qint64 length) const;
    QString m_name;
    std::unique_ptr<detail::ParadoxHandle> m_px;
    std::vector<FieldInfo> m_fields;
    std::vector<int> m_pxTypes;     // the Paradox type of each field
    std::vector<int> m_pxLengths;   // its length in the record
    long m_rows = 0;
    int m_codePage = 0;
    int m_fileVersion = 0;
    TextDecoder::Encoding m_encoding = TextDecoder::Encoding::Cp1252;
    mutable QFile m_memoFile;       // the .mb file, when there is one
};

}  // namespace dao::foreign
