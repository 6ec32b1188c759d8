// FoxPro tables: each file of a folder is a table, named after its file.
#include "exchange/kinds/FileKinds.h"

namespace exchange {

namespace {

class FoxProFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::Grid; }
    FileDialogText importDialog() const override { return {QStringLiteral("Select Foxpro Database"), QStringLiteral("Xbase (*.dbf)|*.dbf")}; }
    bool tableIsFile() const override { return true; }
    ExportPath exportPath() const override { return ExportPath::SelectInto; }
    // The table is the file's name; a name asked for is not used.
    dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString&) const override {
        return folderTarget(row, path, -1);
    }
    QString existingName(const dao::foreign::ExportTarget& target) const override { return target.table + QStringLiteral(".dbf"); }
};

}  // namespace

const FileKind& foxProFiles() {
    static const FoxProFiles files;
    return files;
}

}  // namespace exchange
