// The selection dialog over the general record window of the 1851 census, a surname pattern typed
// into its SQL box.

#include "MainProgram.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

QWidget* selection(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    core::TallosMod& mod = *program.mod;
    core::frmMain& window = *program.window;
    {
        auto census = dao::OpenDatabase(stage.dataFolder() + QStringLiteral("Gencensus.mdb"));
        struct Person { const char* ref; const char* full; const char* fore; const char* sur; const char* relation; int age; };
        const Person people[] = {
            {"H1", "William Thomas BAKER", "William Thomas", "BAKER", "Head", 42}, {"H1", "Sarah BAKER", "Sarah", "BAKER", "Wife", 39},
            {"H1", "Mary Ann BAKER", "Mary Ann", "BAKER", "Daur", 12},            {"H2", "James O'BRIEN", "James", "O'BRIEN", "Head", 23},
            {"H3", "John SMITH", "John", "SMITH", "Head", 51},                   {"H3", "Eliza SMITH", "Eliza", "SMITH", "Wife", 48},
            {"H4", "George SMYTHE", "George", "SMYTHE", "Head", 30},             {"H5", "Ann WHITE", "Ann", "WHITE", "Head", 66},
        };
        int key = 1;
        for (const Person& p : people)
            census->Execute(QStringLiteral("INSERT INTO [1851] (Uniquekey, Householdref, Year, Parish, County, Fullname, Forename, "
                                           "Surname, Relationtohead, Ageformale) VALUES (?, ?, '1851', 'Tenterden', 'KEN', ?, ?, ?, ?, ?)"),
                            {key++, QString::fromUtf8(p.ref), QString::fromUtf8(p.full), QString::fromUtf8(p.fore),
                             QString::fromUtf8(p.sur), QString::fromUtf8(p.relation), p.age});
    }
    records::frmGrid* records = records::openGridWindow(mod, QStringLiteral("C5"), window.mdiArea());
    if (!records) return &window;
    records->Grid()->setLeftCol(records->Grid()->Columns().indexOf(QStringLiteral("Fullname")));   // the names in view
    mod.Query_database = records->Data1()->DatabaseName();
    mod.Query_table = records->SourceTypeInfo().Tb;
    auto* dialog = new core::Selectit(mod, records);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Text1()->setPlainText(QStringLiteral("Where Surname Like \"Sm*\" Order by Forename"));
    dialog->show();
    return &window;
}

const bool added = screenshots::addScene(QStringLiteral("selection.png"),
                                         QStringLiteral("the selection dialog over the 1851 census, a surname pattern typed in"),
                                         selection);

}  // namespace
