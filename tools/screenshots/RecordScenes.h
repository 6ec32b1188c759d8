#pragma once
// What the scenes of the main program share: the main window started on the stage's data folder
// with a record window open, and rows typed into a record grid as the user types them.

#include "Scene.h"
#include "scenes/MainProgram.h"
#include "core/TallosMod.h"
#include "core/frmMain.h"
#include "grid/Grid.h"
#include "records/frmGrid.h"

#include <QApplication>
#include <QTest>

namespace screenshots {

using Cells = QList<std::pair<QString, QString>>;

// Starts the main program's window, maximised, and opens the general record window of a form code
// in it. The record window is null when either could not be opened; the main window then is too
// when the data folder could not be opened at all.
struct RecordScene {
    core::TallosMod* mod = nullptr;
    core::frmMain* main = nullptr;
    records::frmGrid* records = nullptr;
};

inline RecordScene openRecordScene(Stage& stage, const QString& code) {
    const MainProgram program = startMainProgram(stage);
    RecordScene scene{program.mod, program.window, nullptr};
    if (program.window) scene.records = records::openGridWindow(*program.mod, code, program.window->mdiArea());
    return scene;
}

// Types each row into the new-record row, cell by cell with Return, and writes it.
inline void typeRows(grid::Grid* grid, const QList<Cells>& rows) {
    for (const Cells& row : rows) {
        grid->setRow(grid->rowCountOfRecords());
        for (const auto& [field, text] : row) {
            grid->setCol(grid->Columns().indexOf(field));
            QTest::keyClicks(grid, text);
            QTest::keyClick(grid, Qt::Key_Return);
        }
        grid->Update();
    }
}

// A household of the 1851 census and a lodger, as typed (the window capitalises the names).
inline QList<Cells> censusHouseholds() {
    return {
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "william thomas baker"},
         {"Relationtohead", "Head"}, {"Condition", "Mar"}, {"Ageformale", "42"}, {"Occupation", "Wheelwright"}},
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "sarah baker"},
         {"Relationtohead", "Wife"}, {"Condition", "Mar"}, {"Ageforfemale", "39"}},
        {{"Householdref", "H1"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "mary ann baker"},
         {"Relationtohead", "Daur"}, {"Ageforfemale", "12"}, {"Occupation", "Scholar"}},
        {{"Householdref", "H2"}, {"Parish", "Tenterden"}, {"County", "ken"}, {"Fullname", "james o'brien"},
         {"Relationtohead", "Lodger"}, {"Condition", "Unm"}, {"Ageformale", "23"}, {"Occupation", "Ag Lab"}},
    };
}

}  // namespace screenshots
