// The import window over the general record window of the 1881 census, with an LDS Companion file
// chosen: its columns matched through the program folder's GenMap.mdb, and Retry stopping at the
// age column, which the mapping leaves to the user.

#include "../RecordScenes.h"

#include "basemaker/Basemaker.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/foreign/DbfWriter.h"
#include "exchange/import/frmimport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

// An LDS Companion file is a dBase III table of character fields, as the program's own dBase
// writer makes one.
QByteArray dbaseFile(const QStringList& names, const QList<QStringList>& records) {
    std::vector<dao::foreign::FieldInfo> fields;
    for (const QString& name : names) fields.push_back({name, dao::dbText, 20});
    std::vector<QVariantList> rows;
    for (const QStringList& record : records) rows.emplace_back(record.begin(), record.end());
    return dao::foreign::dbfFiles(fields, rows).table;
}

QWidget* ldsImport(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C8"));
    if (!scene.records) return scene.main;
    // The column mapping comes from the program folder; the stage makes one of its own.
    const QString program = stage.workFolder() + QStringLiteral("Program/");
    QDir().mkpath(program);
    basemaker::makeProgramFolder(program);
    scene.mod->App_folder = program;

    const QString path = stage.workFolder() + QStringLiteral("KENT1881.DBF");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return scene.main;
    file.write(dbaseFile({"SURNAME", "GIVENNAME", "RELATION", "MARITAL", "AGE", "OCCUPATION", "BIRTHPLACE", "BIRTHCNTY"},
                         {{"BAKER", "William", "Head", "M", "72", "Wheelwright", "Tenterden", "KEN"},
                          {"BAKER", "Sarah", "Wife", "M", "69", "", "Rolvenden", "KEN"},
                          {"O'BRIEN", "James", "Lodger", "U", "53", "Ag Lab", "Cork", "IRL"},
                          {"WEBB", "Henry", "Head", "M", "40", "Carpenter", "Rye", "SSX"},
                          {"WEBB", "Jane", "Wife", "M", "38", "", "Hastings", "SSX"}}));
    file.close();

    scene.mod->Find_control_row(QStringLiteral("C8"));
    auto& window = stage.keep(std::make_unique<exchange::frmimport>(*scene.mod, scene.records));
    window.show();
    stage.answerFileDialog(path);
    auto* types = window.findChild<QListWidget*>(QStringLiteral("lstTypes"));
    for (int i = 0; types && i < types->count(); ++i)
        if (types->item(i)->text() == QLatin1String("LDS Companion")) window.lstTypes_Click(i);
    window.cmdRETRY_Click();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("lds-import.png"),
                                         QStringLiteral("the import window with an LDS Companion file of the 1881 census"),
                                         ldsImport);

}  // namespace
