#include "exchange/kinds/FileKinds.h"

#include "core/Files.h"

namespace exchange {

// The kinds, each in a file of its own in this folder.
const FileKind& accessFiles();
const FileKind& dbaseFiles();
const FileKind& paradoxFiles();
const FileKind& foxProFiles();
const FileKind& workbookFiles();
const FileKind& delimitedTextFiles();
const FileKind& webPageFiles();
const FileKind& freeBmdFiles();
const FileKind& companionFiles();
const FileKind& vriFiles();

const QList<FileKindRow>& fileKinds() {
    static const QList<FileKindRow> rows = {
        {0, "Access 2.0/97", "Access", "", true, accessFiles()},
        {1, "dBase III", "dBASE III;", "dBase III", false, dbaseFiles()},
        {2, "dBase IV", "dBASE IV;", "dBase IV", false, dbaseFiles()},
        {3, "dBase 5.0", "dBASE 5.0;", "dBase 5.0", false, dbaseFiles()},
        {4, "Paradox 3.x", "Paradox 3.X;", "Paradox 3.X", false, paradoxFiles()},
        {5, "Paradox 4.x", "Paradox 4.X;", "Paradox 4.X", false, paradoxFiles()},
        {6, "Paradox 5.x", "Paradox 5.X;", "Paradox 5.X", true, paradoxFiles()},
        {7, "FoxPro 2.5", "FoxPro 2.5;", "FoxPro 2.5", true, foxProFiles()},
        {8, "FoxPro 2.6", "FoxPro 2.6;", "FoxPro 2.6", true, foxProFiles()},
        {9, "FoxPro 3.0", "FoxPro 3.0;", "FoxPro 3.0", true, foxProFiles()},
        {10, "Excel 4.0", "Excel 4.0;", "Excel 4.0", true, workbookFiles()},
        {11, "Excel 5.0 (95)", "Excel 5.0;", "Excel 5.0", true, workbookFiles()},
        {12, "Excel 97", "Excel 8.0;", "Excel 8.0", true, workbookFiles()},
        {13, "Text (CSV)", "Text;", "Text", false, delimitedTextFiles()},
        {14, "HTML", "HTML Import;", "HTML Export", false, webPageFiles()},
        {15, "FreeBMD", "", "", false, freeBmdFiles()},
        {16, "LDS Companion", "dBASE III;", "", false, companionFiles()},
        {17, "VRI rtf", "", "", false, vriFiles()},
    };
    return rows;
}

QList<const FileKindRow*> importKinds(const QString& code) {
    QList<const FileKindRow*> out;
    for (const FileKindRow& row : fileKinds())
        if (row.files.importPath() != ImportPath::None && row.files.importsFor(code)) out << &row;
    return out;
}

QList<const FileKindRow*> exportKinds(const QString& code) {
    QList<const FileKindRow*> out;
    for (const FileKindRow& row : fileKinds())
        if (row.files.exportPath() != ExportPath::None && row.files.exportsFor(code)) out << &row;
    return out;
}

const FileKindRow* fileKind(int number) {
    for (const FileKindRow& row : fileKinds())
        if (row.number == number) return &row;
    return nullptr;
}

const FileKindRow* fileKind(const QString& caption) {
    for (const FileKindRow& row : fileKinds())
        if (row.text() == caption) return &row;
    return nullptr;
}

bool FileKind::importsFor(const QString&) const { return true; }
bool FileKind::exportsFor(const QString&) const { return true; }
FileDialogText FileKind::importDialog() const { return {QStringLiteral("Select File"), QString()}; }

dao::foreign::ExportTarget FileKind::exportTarget(const FileKindRow&, const QString&, const QString&) const { return {}; }

dao::foreign::ExportTarget folderTarget(const FileKindRow& row, const QString& path, int withoutExtension) {
    return {QString::fromLatin1(row.driver), core::Get_path(path, 0), core::Get_file(path, withoutExtension)};
}

}  // namespace exchange
