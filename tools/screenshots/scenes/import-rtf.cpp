// The import window on its RTF tab: a Vital Records Index file of British Isles christenings read
// for the import, no mapping needed.

#include "../RecordScenes.h"

#include "exchange/import/frmimport.h"

#include <QFile>

namespace {

// RTF in code page 1252 holding three entries. Each entry starts with a "SURNAME, forenames" line,
// followed by label, tab and value lines split by \par. The third entry is a birth with no Mother
// line.
const char kFile[] =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 "
    "BAKER, William Thomas\\par Gender:\\tab Male\\par Christening\\par "
    "Christening Date:\\tab 03 APR 1809\\par Father:\\tab Thomas BAKER\\par Mother:\\tab Sarah\\par "
    "Recorded in:\\tab Tenterden, Kent, England\\par Collection:\\tab C012345\\par "
    "O'BRIEN, Mary\\par Gender:\\tab Female\\par Christening\\par "
    "Christening Date:\\tab 17 JUN 1812\\par Father:\\tab Patrick O'BRIEN\\par Mother:\\tab Ellen\\par "
    "Recorded in:\\tab St Finbarr, Cork, Ireland\\par Collection:\\tab C054321\\par "
    "WARD, James\\par Gender:\\tab Male\\par Birth\\par "
    "Birth Date:\\tab 12 MAY 1820\\par Father:\\tab John WARD\\par "
    "Recorded in:\\tab Holy Trinity, Hull, York, England\\par Collection:\\tab C067890}";

QWidget* importRtf(screenshots::Stage& stage) {
    const screenshots::RecordScene scene = screenshots::openRecordScene(stage, QStringLiteral("VF"));
    if (!scene.records) return scene.main;
    // The file is written into the work folder before the import window is created.
    const QString path = stage.workFolder() + QStringLiteral("christenings.rtf");
    QFile file(path);
    // If the file cannot be created, the main window is returned without an import window.
    if (!file.open(QIODevice::WriteOnly)) return scene.main;
    file.write(kFile);
    file.close();
    // The control row for VF is looked up before frmimport is built from the module, as the other
    // import scenes do for their codes.
    scene.mod->Find_control_row(QStringLiteral("VF"));
    auto& window = stage.keep(std::make_unique<exchange::frmimport>(*scene.mod, scene.records));
    window.show();
    // The file answer is set before the type click, which asks for the file.
    stage.answerFileDialog(path);
    // The type is chosen by its fixed position 15, not by its text as in the FreeBMD scene. If the
    // list order changes, a different type is picked.
    window.lstTypes_Click(15);   // VRI rtf
    return &window;
}

// Registers the scene at namespace scope through the bool's initialiser.
const bool added = screenshots::addScene(QStringLiteral("import-rtf.png"),
                                         QStringLiteral("the import window's RTF tab: a Vital Records Index file read for the import"),
                                         importRtf);

}  // namespace
