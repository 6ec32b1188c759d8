// Our own databases, and another program's database of the same kind: tables listed by the chooser,
// written into a table the user names.
#include "exchange/kinds/FileKinds.h"

namespace exchange {

namespace {

class AccessFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::Grid; }
    FileDialogText importDialog() const override {
        return {QStringLiteral("Select Microsoft Access Database"), QStringLiteral("Microsoft Access (*.mdb)|*.mdb|All Files (*.*)|*.*")};
    }
    ExportPath exportPath() const override { return ExportPath::SelectInto; }
    dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString& asked) const override {
        return {QString::fromLatin1(row.driver), path, asked};
    }
    bool keepsNotes() const override { return true; }
};

}  // namespace

const FileKind& accessFiles() {
    static const AccessFiles files;
    return files;
}

}  // namespace exchange
