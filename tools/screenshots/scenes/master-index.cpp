// The master index window in the main window, on a folder whose index holds a few hundred entries
// from several record types, sorted by surname.

#include "../Scene.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "records/frmMast.h"
#include "dao/Database.h"
#include "records/Windows.h"

#include <QAction>
#include <QApplication>

namespace {

// Inserts 300 entries straight into MasterIndex through dbMaster's SQL, with single spaces in the
// unused text fields.
void addEntries(core::TallosMod& mod) {
    const char* const surnames[] = {"Baker", "Carter", "Fletcher", "Hughes", "O'Brien", "Pritchard", "Smith", "Taylor",
                                    "Turner", "Walker", "Webb", "Wright"};
    const char* const forenames[] = {"Ann", "Elizabeth", "George", "Henry", "James", "Jane", "John", "Mary", "Sarah",
                                     "Thomas", "William"};
    struct Source { const char* type; const char* code; const char* participant; const char* place; const char* county; };
    const Source sources[] = {{"Census 1881", "C8", "Head", "Tenterden", "KEN"},
                              {"Birth Index England/Wales", "CX", "Birth", "Bath", "SOM"},
                              {"Baptisms", "PR", "Baptism", "Ledbury", "HEF"},
                              {"Burials", "PY", "Burial", "Rye", "SSX"},
                              {"Marriage Index England/Wales", "CY", "Groom", "Hastings", "SSX"}};
    // i % 5 cycles through the sources, so each of the five gets 60 entries.
    for (int i = 0; i < 300; ++i) {
        const Source& s = sources[i % 5];
        // Years run from 1841 to 1900. For example, i = 9 gives 1841 + 63 % 60 = 1844.
        const int year = 1841 + (i * 7) % 60;
        // Steps of 5 over 12 surnames and 3 over 11 forenames reach every name. Age is 20 + i %
        // 50, from 20 to 69, and the birth year is year minus age: i = 9 gives 1844 − 29 = 1815.
        // Uniquekey runs from 1 to 300.
        mod.dbMaster->Execute(
            "INSERT INTO MasterIndex (Familyref, Personalref, Surname, Forename, Maidenname, Age, Participant, Year, "
            "CalculatedBirthYear, Place, County, Relative, Uniquekey, Tag, Sourcetype, Formcode) "
            "VALUES (' ', ' ', ?, ?, ' ', ?, ?, ?, ?, ?, ?, ' ', ?, 'Forename', ?, ?)",
            {surnames[(i * 5) % 12], forenames[(i * 3) % 11], QString::number(20 + i % 50), s.participant,
             QString::number(year), year - 20 - i % 50, s.place, s.county, i + 1, s.type, s.code});
    }
}

QWidget* masterIndex(screenshots::Stage& stage) {
    // The application name is set before the module is constructed.
    QApplication::setApplicationName(QStringLiteral("TallosII"));
    auto& mod = stage.keep(std::make_unique<core::TallosMod>());
    // End_program becomes a no-op, so nothing that asks the program to end can stop the scene.
    mod.End_program = [] {};
    auto& window = stage.keep(std::make_unique<core::frmMain>(mod));
    records::registerRecordWindows(window.windows(), mod, window.mdiArea());
    // If Form_Load fails there is no window to picture, so null is returned.
    if (!window.Form_Load()) return nullptr;
    // The entries go in after Form_Load succeeds and before the window is shown.
    addEntries(mod);
    window.showMaximized();
    // The Index button is triggered only if it exists. frmMast is then found by object name and
    // Form_Paint is called directly.
    if (QAction* index = window.Button(QStringLiteral("Index"))) index->trigger();
    if (auto* master = window.findChild<records::frmMast*>(QStringLiteral("frmMast"))) master->Form_Paint();
    return &window;
}

// Registers the scene at namespace scope through the bool's initialiser.
const bool added = screenshots::addScene(QStringLiteral("master-index.png"),
                                         QStringLiteral("the master index window with a few hundred entries"), masterIndex);

}  // namespace
