// The Vital Records Index result files (rich text or text), read by the reader of the record type.
#include "exchange/kinds/FileKinds.h"

#include <QStringList>

namespace exchange {

namespace {

class VriFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::RichText; }
    bool importsFor(const QString& code) const override { return QStringList{"VA", "VB", "VC", "VD", "VE", "VF", "VG"}.contains(code); }
    FileDialogText importDialog() const override {
        return {QStringLiteral("Select Rtf (rich text format) or Text file"), QStringLiteral("rtf (*.rtf)|*.rtf|Text (*.txt)|*.txt")};
    }
    bool listsTables() const override { return false; }
    ExportPath exportPath() const override { return ExportPath::None; }
};

}  // namespace

const FileKind& vriFiles() {
    static const VriFiles files;
    return files;
}

}  // namespace exchange
