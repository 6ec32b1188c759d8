// Delimited text: the file chosen is the table, read without the chooser; written under the name
// chosen, extension and all.
#include "exchange/kinds/FileKinds.h"

namespace exchange {

namespace {

class DelimitedTextFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::Grid; }
    FileDialogText importDialog() const override {
        return {QStringLiteral("Select Text or CSV File"),
                QStringLiteral("Comma Separated Values (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*")};
    }
    bool listsTables() const override { return false; }
    bool tableIsFile() const override { return true; }
    ExportPath exportPath() const override { return ExportPath::SelectInto; }
    FileDialogText exportDialog() const override {
        return {QStringLiteral("Select Text or CSV File"),
                QStringLiteral("Text Files (*.txt)|*.txt|Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*")};
    }
    dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString&) const override {
        return folderTarget(row, path, 0);
    }
    bool keepsNotes() const override { return true; }
};

}  // namespace

const FileKind& delimitedTextFiles() {
    static const DelimitedTextFiles files;
    return files;
}

}  // namespace exchange
