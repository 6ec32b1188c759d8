// Web pages: their tables listed by the chooser (by caption); written as a page of one table under
// the name chosen.
#include "exchange/kinds/FileKinds.h"

namespace exchange {

namespace {

class WebPageFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::Grid; }
    FileDialogText importDialog() const override {
        return {QStringLiteral("Select HTML File"), QStringLiteral("HTML Files (*.htm)|*.htm|HTML Files (*.html)|*.html")};
    }
    ExportPath exportPath() const override { return ExportPath::SelectInto; }
    FileDialogText exportDialog() const override {
        return {QStringLiteral("Select HTML File"), QStringLiteral("HTML Files (*.htm)|*.htm|HTML Files (*.html)| *.html|All Files (*.*)|*.*")};
    }
    dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString&) const override {
        return folderTarget(row, path, 0);
    }
};

}  // namespace

const FileKind& webPageFiles() {
    static const WebPageFiles files;
    return files;
}

}  // namespace exchange
