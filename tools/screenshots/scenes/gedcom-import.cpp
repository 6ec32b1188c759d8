// The GEDCOM import window over the general record window of the GEDCOM table, after Select: the
// header of a file another program wrote, its version and the statistics of its records.

#include "../RecordScenes.h"

#include "exchange/Gedimp.h"

#include <QFile>

namespace {

// GEDCOM text with CRLF line ends. Its header gives a source, GEDCOM version 5.5.1 and UTF-8 as
// the character set. Its records are a submitter, a source, a note, one family and three
// individuals, then TRLR. Some names and places are written as hex escapes.
const char kFile[] =
    "0 HEAD\r\n1 SOUR PEER\r\n2 VERS 5.1.5\r\n2 NAME Family records\r\n1 DATE 14 DEC 2026\r\n1 SUBM @U1@\r\n1 FILE family.ged\r\n"
    "1 COPR Copyright (c) 2026 the family.\r\n1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n"
    "0 @U1@ SUBM\r\n1 NAME Anne Cole\r\n"
    "0 @S1@ SOUR\r\n1 TITL Cork baptisms 1840-1860\r\n"
    "0 @N1@ NOTE Emigrated to Lyon in 1871.\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 MARR\r\n2 DATE 4 JUN 1872\r\n2 PLAC Saint-\xC3\x89tienne\r\n"
    "0 @I1@ INDI\r\n1 NAME Se\xC3\xA1n /O'Brien/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 1 JAN 1850\r\n2 PLAC Cork\r\n2 SOUR @S1@\r\n1 NOTE @N1@\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME \xC3\x89lise /\xC3\x89vrard/\r\n1 SEX F\r\n1 BIRT\r\n2 DATE 12 MAY 1852\r\n2 PLAC Li\xC3\xA8ge\r\n1 FAMS @F1@\r\n"
    "0 @I3@ INDI\r\n1 NAME Patrick /O'Brien/\r\n1 SEX M\r\n1 BIRT\r\n2 DATE 3 MAR 1874\r\n2 PLAC Lyon\r\n"
    "0 TRLR\r\n";

QWidget* gedcomImport(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("GD"));
    if (!scene.records) return scene.main;
    // The file is written into the work folder under the name that its FILE line also gives.
    const QString path = stage.workFolder() + QStringLiteral("family.ged");
    QFile file(path);
    // If the file cannot be created, only the main window is pictured.
    if (!file.open(QIODevice::WriteOnly)) return scene.main;
    // QIODevice::write with a const char pointer stops at the terminating nul, so the nul is not
    // written.
    file.write(kFile);
    file.close();
    auto& window = stage.keep(std::make_unique<exchange::Gedimp>(*scene.mod, *scene.records->Data1(), scene.records));
    window.show();
    stage.answerFileDialog(path);
    // Only Select is clicked, so the window shows the file's header and statistics without
    // importing anything.
    window.cmdSelect_Click();
    return &window;
}

// Registers the scene at namespace scope through the bool's initialiser.
const bool added = screenshots::addScene(QStringLiteral("gedcom-import.png"),
                                         QStringLiteral("the GEDCOM import window after Select: the header, version and statistics"),
                                         gedcomImport);

}  // namespace
