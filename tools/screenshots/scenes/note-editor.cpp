// The note editor over the general record window of trade directories, opened on the notes of an
// entry.

#include "MainProgram.h"
#include "core/TallosMod.h"
#include "core/Wintext.h"
#include "core/frmMain.h"
#include "dao/Database.h"
#include "dao/Workspace.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "records/GridNoteRow.h"
#include "records/frmGrid.h"

#include <QApplication>

namespace {

// Adds two directory entries, opens the TX record window on them and shows a note editor over its
// first row.
QWidget* noteEditor(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage);
    if (!program.window) return nullptr;
    core::TallosMod& mod = *program.mod;
    core::frmMain& window = *program.window;
    {
        auto published = dao::OpenDatabase(stage.dataFolder() + QStringLiteral("GenPublished.mdb"));
        // The first entry carries the note text, bound through the parameter. The doubled quote is
        // SQL's escape for an apostrophe.
        published->Execute(QStringLiteral(
            "INSERT INTO Directories (Uniquekey, NameofDirectory, Year, Fullname, Forename, Surname, Occupation, Address, "
            "Town, County, Flag, Notes) VALUES (1, 'Kelly''s Directory of Kent', '1882', 'William BAKER', 'William', 'BAKER', "
            "'Wheelwright', 'High Street', 'Tenterden', 'KEN', 'X', ?)"),
            {QStringLiteral("Listed under Tenterden, trades section, page 612.\n\n"
                            "Also appears in the 1878 edition as a carpenter at Ashford Road. The business passed to "
                            "his son-in-law James O'Brien by 1891 (see the 1891 census, household H2).")});
        // The second entry has no Flag or Notes, so the first is the only one with a note.
        published->Execute(QStringLiteral(
            "INSERT INTO Directories (Uniquekey, NameofDirectory, Year, Fullname, Forename, Surname, Occupation, Address, "
            "Town, County) VALUES (2, 'Kelly''s Directory of Kent', '1882', 'John SMITH', 'John', 'SMITH', 'Blacksmith', "
            "'East Cross', 'Tenterden', 'KEN')"));
    }
    records::frmGrid* records = records::openGridWindow(mod, QStringLiteral("TX"), window.mdiArea());
    // If the record window did not open, the main window is pictured without an editor.
    if (!records) return &window;
    grid::Grid* grid = records->Grid();
    grid->setRow(0);
    // Scrolls the grid so that Fullname is the leftmost column in view.
    grid->setLeftCol(grid->Columns().indexOf(QStringLiteral("Fullname")));
    records->Setup_Links();
    // The links are set up first, and then the memo subtype is set to N before the editor is
    // built.
    mod.link.Memo_subtype = QStringLiteral("N");
    // The stage keeps the note row, because the editor holds a reference to it. The editor itself
    // is parented to the record window and deleted by Qt when closed.
    auto& row = stage.keep(std::make_unique<records::GridNoteRow>(*grid));
    auto* editor = new core::Wintext(mod, row, records);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->resize(560, 340);
    editor->show();
    // The main window is returned so the picture shows the editor over the record window.
    return &window;
}

// Registers the scene at namespace scope through the bool's initialiser.
const bool added = screenshots::addScene(QStringLiteral("note-editor.png"),
                                         QStringLiteral("the note editor over a trade directory entry"), noteEditor);

}  // namespace
