// Workbooks: read cell by cell, their sheets listed by the chooser; written as .xlsx, whatever the
// name chosen ends in, into a sheet the user names.
#include "exchange/kinds/FileKinds.h"

#include "dao/foreign/XlsxWriter.h"

#include <QFileInfo>

namespace exchange {

namespace {

class WorkbookFiles final : public FileKind {
public:
    ImportPath importPath() const override { return ImportPath::Workbook; }
    // The workbooks the export writes (.xlsx) are listed beside the older kind.
    FileDialogText importDialog() const override {
        return {QStringLiteral("Select Microsoft Excel File"), QStringLiteral("Excel (*.xls *.xlsx)|*.xls;*.xlsx")};
    }
    ExportPath exportPath() const override { return ExportPath::SelectInto; }
    FileDialogText exportDialog() const override { return {QStringLiteral("Select Microsoft Excel File"), QStringLiteral("Excel (*.xlsx)|*.xlsx")}; }
    QString exportFile(const QString& chosen) const override { return dao::foreign::workbookFileFor(chosen); }
    dao::foreign::ExportTarget exportTarget(const FileKindRow& row, const QString& path, const QString& asked) const override {
        return {QString::fromLatin1(row.driver), exportFile(path), asked};
    }
    QString existingName(const dao::foreign::ExportTarget& target) const override { return QFileInfo(target.location).fileName(); }
};

}  // namespace

const FileKind& workbookFiles() {
    static const WorkbookFiles files;
    return files;
}

}  // namespace exchange
