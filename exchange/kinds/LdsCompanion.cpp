// The LDS Companion's dBase files, read into the IGI and the 1851 and 1881 censuses with the
// column mapping of GenMap.mdb.
#include "exchange/kinds/FileKinds.h"

#include <QStringList>

namespace exchange {

namespace {

class CompanionFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::Grid; }
    bool importsFor(const QString& code) const override {
        return code == QLatin1String("IG") || code == QLatin1String("C5") || code == QLatin1String("C8");
    }
    FileDialogText importDialog() const override { return {QStringLiteral("Select LDS Companion file (dBase Database)"), QStringLiteral("Xbase (*.dbf)|*.dbf")}; }
    bool listsTables() const override { return false; }
    bool tableIsFile() const override { return true; }
    bool companionMapping() const override { return true; }
    ExportPath exportPath() const override { return ExportPath::None; }
};

}  // namespace

const FileKind& companionFiles() {
    static const CompanionFiles files;
    return files;
}

}  // namespace exchange
