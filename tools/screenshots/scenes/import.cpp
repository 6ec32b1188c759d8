// The import window over the general record window of the 1851 census: a CSV file mapped onto the
// census table, its columns on the grid, Retry passed and Import Now ready.

#include "../RecordScenes.h"

#include "core/TallosMod.h"
#include "exchange/import/frmimport.h"

#include <QFile>

namespace {

const char kFile[] =
    "Surname,Forename,Ageformale,Ageforfemale,Relationtohead,Occupation,Whereborn\r\n"
    "O'Brien,Se\xE1n,34,,Head,Cooper,\"Cork, Ireland\"\r\n"
    "O'Brien,\xC9lise,,31,Wife,,Li\xE8ge\r\n"
    "O'Brien,Patrick,6,,Son,Scholar,York\r\n"
    "Cole,Anne,,62,Lodger,Laundress,Saint-\xC9tienne\r\n"
    "M\xFCller,J\xFCrgen,41,,Head,Baker,K\xF6ln\r\n";

QWidget* importWindow(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("C5"));
    if (!scene.records) return scene.main;
    const QString path = stage.workFolder() + QStringLiteral("census.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return scene.main;
    file.write(kFile);
    file.close();
    scene.mod->Find_control_row(QStringLiteral("C5"));
    auto& window = stage.keep(std::make_unique<exchange::frmimport>(*scene.mod, scene.records));
    window.show();
    stage.answerFileDialog(path);
    window.lstTypes_Click(13);
    window.cmdRETRY_Click();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("import.png"),
                                         QStringLiteral("the import window: a CSV file mapped onto the 1851 census table"), importWindow);

}  // namespace
