// The FreeBMD upload file, written for the births, marriages and deaths of England and Wales.
#include "exchange/kinds/FileKinds.h"

#include "exchange/FreeBmd.h"

namespace exchange {

const FileKind& delimitedTextFiles();

namespace {

class FreeBmdFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::None; }
    ExportPath exportPath() const override { return ExportPath::FreeBmd; }
    bool exportsFor(const QString& code) const override { return hasFreeBmd(code); }
    // Chosen as a text file is.
    FileDialogText exportDialog() const override { return delimitedTextFiles().exportDialog(); }
};

}  // namespace

const FileKind& freeBmdFiles() {
    static const FreeBmdFiles files;
    return files;
}

}  // namespace exchange
