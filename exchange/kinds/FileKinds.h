#pragma once
// The file kinds of the import and export windows, described once: one table (fileKinds()) in the
// order both windows list them, each row the kind's caption, the name its version has for the
// engine, and the kind's files behind it (a FileKind: how such a file is chosen, read and written).
// A new kind is one row in FileKinds.cpp and one file in this folder for its FileKind.

#include "dao/foreign/SelectInto.h"

#include <QList>
#include <QString>

#include <utility>

namespace exchange {

struct FileKindRow;

// The two texts of the file dialog that chooses a file of a kind.
struct FileDialogText {
    QString title;
    QString filter;
};

// How the import window reads a file: through its grid and the engine's back ends, cell by cell as
// a workbook, or as the text a reader of its own takes; None for a kind that is only written.
enum class ImportPath { None, Grid, Workbook, RichText };
// How the export window writes one: the engine's SELECT ... INTO, or the FreeBMD upload file; None
// for a kind that is only read.
enum class ExportPath { None, SelectInto, FreeBmd };

// The files of one kind: what the windows need to know to read and write them.
class FileKind {
public:
    virtual ~FileKind() = default;

    // Reading. Whether the kind is offered for a record type's code, the path and dialog of the
    // import, whether the table chooser lists the file's tables (or sheets), and whether the file is
    // a table of the folder it lies in (the database is then the folder, the table the file's name).
    virtual ImportPath importPath() const = 0;
    virtual bool importsFor(const QString& code) const;
    virtual FileDialogText importDialog() const;
    virtual bool listsTables() const { return true; }
    virtual bool tableIsFile() const { return false; }
    // The column mapping of the LDS Companion files, and their fix-ups of each row.
    virtual bool companionMapping() const { return false; }

    // Writing. Whether the kind is offered for a code, the path and dialog of the export, the file
    // written for the one chosen, where the engine writes it, the table or file that a refusal for an
    // existing target names, and whether the Notes field can be written.
    virtual ExportPath exportPath() const = 0;
    virtual bool exportsFor(const QString& code) const;
    virtual FileDialogText exportDialog() const { return importDialog(); }
    virtual QString exportFile(const QString& chosen) const { return chosen; }
    virtual dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString& asked) const;
    virtual QString existingName(const dao::foreign::ExportTarget& target) const { return target.table; }
    virtual bool keepsNotes() const { return false; }
};

struct FileKindRow {
    int number;             // the window's number for the type: its place among the fifteen, else its own
    const char* caption;    // as the lists show it
    const char* connect;    // the import's connect string ("dBASE IV;")
    const char* driver;     // the export's target kind ("dBase IV")
    bool asksTableName;     // the export asks for a table (a sheet) to write
    const FileKind& files;

    QString text() const { return QString::fromLatin1(caption); }
};

// Every kind, in list order.
const QList<FileKindRow>& fileKinds();
// The kinds the import (or export) window lists for a record type's code, in list order.
QList<const FileKindRow*> importKinds(const QString& code);
QList<const FileKindRow*> exportKinds(const QString& code);
// The kind of a number, or of a caption as the lists show it; null for none.
const FileKindRow* fileKind(int number);
const FileKindRow* fileKind(const QString& caption);

// A target in the folder of the path, its table the file's name (without its extension where
// withoutExtension is -1), as the kinds that keep a table to a file write.
dao::foreign::ExportTarget folderTarget(const FileKindRow& row, const QString& path, int withoutExtension);

// The files of a kind that keeps each table in a file of its own (dBase, FoxPro, Paradox): each file
// of a folder is a table named after its file, chosen with the dialog given; the export's table is
// the file's name (a name asked for is not used) and a refusal names the file with its extension.
class TableFiles : public FileKind {
public:
    TableFiles(FileDialogText dialog, QString extension) : m_dialog(std::move(dialog)), m_extension(std::move(extension)) {}
    ImportPath importPath() const override { return ImportPath::Grid; }
    FileDialogText importDialog() const override { return m_dialog; }
    bool tableIsFile() const override { return true; }
    ExportPath exportPath() const override { return ExportPath::SelectInto; }
    dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString&) const override {
        return folderTarget(row, path, -1);
    }
    QString existingName(const dao::foreign::ExportTarget& target) const override { return target.table + m_extension; }

private:
    FileDialogText m_dialog;
    QString m_extension;   // with its dot
};

}  // namespace exchange
