// Indexnames: the names of one record in the master index.

#include "core/Indexnames.h"

#include "core/GridWindow.h"

#include "core/Files.h"
#include "core/Messages.h"
#include "core/TallosMod.h"
#include "dao/DaoError.h"
#include "dao/Sql.h"
#include "datactl/Constants.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "grid/GridErrors.h"
#include "ui/Twips.h"

#include <QEvent>
#include <QScopedValueRollback>

namespace core {

namespace {

// Grid columns in display order, widths in twips; the CalculatedBirthYear field is the one
// Show_unknown_birth_years_empty picks out.
constexpr GridColumnDef kColumns[] = {
    {"Year", "Year", 700},
    {"Forename", "Forename", 1600},
    {"Surname", "Surname", 1500},
    {"Age", "Age", 600},
    {"Calculated Birth Year", "CalculatedBirthYear", 2250},
    {"Maiden name", "Maidenname", 1400},
    {"Participant", "Participant", 1200},
    {"Place Name", "Place", 1600},
};

}  // namespace

// The form code goes through dao::quote and the key through Str, so formcode B with key 42 lists
// the Masterindex rows of B whose Uniquekey is 42.
QString Indexnames::recordSource(const QString& formcode, int uniquekey) {
    return QStringLiteral("Select * from Masterindex where Formcode = ") + dao::quote(formcode) +
           QStringLiteral(" and Uniquekey = ") + Str(uniquekey);
}

Indexnames::Indexnames(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod) {
    buildControls();
    connectEvents();
}

Indexnames::~Indexnames() = default;

void Indexnames::buildControls() {
    setObjectName(QStringLiteral("Indexnames"));
    setWindowTitle(QStringLiteral("Names in the Master Index"));
    resize(ui::twipsToPixels(11400), ui::twipsToPixels(3040));

    // Rectangles are given in twips as left, top, width and height; the data control stays hidden
    // and only feeds the grid.
    m_Grid1 = ui::make<grid::Grid>(this, QStringLiteral("Grid1"), {60, 60, 11280, 2900});
    m_Data1 = ui::make<datactl::DataControl>(this, QStringLiteral("Data1"), {60, 3020, 4000, 360});
    m_Data1->setVisible(false);
    m_Grid1->setCaption(QStringLiteral("Names currently in the Master Index"));
    // Deleting is the only allowed change, and each delete first passes Grid1_BeforeDelete.
    m_Grid1->setAllowAddNew(false);
    m_Grid1->setAllowUpdate(false);
    m_Grid1->setAllowDelete(true);
    addColumns(*m_Grid1, kColumns);
    // This has to come after addColumns, because it only formats columns that already exist.
    Show_unknown_birth_years_empty(*m_Grid1);
    m_Grid1->setDataSource(m_Data1);
}

void Indexnames::connectEvents() {
    m_Grid1->BeforeDelete = [this](bool& cancel) { Grid1_BeforeDelete(cancel); };
    m_Grid1->Error = [this](int dataError, int& response) { Grid1_Error(dataError, response); };
}

// Every activation reads the list again, so entries changed elsewhere show up.
bool Indexnames::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void Indexnames::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Shown without becoming active (offscreen, or behind a modal box) the list is read all the same.
    Form_Activate();
}

void Indexnames::Form_Activate() {
    // An error box shown from here activates the window again when it closes; this flag stops that
    // activation from starting another read and another box. The rollback clears the flag on every
    // exit.
    if (m_activating) return;
    QScopedValueRollback<bool> running(m_activating, true);
    try {
        // The database is set again each time, so a changed Data_folder or Master_db_name takes
        // effect on the next activation.
        m_Data1->setDatabaseName(findFile(m_mod.Data_folder, m_mod.Master_db_name));
        m_Data1->setRecordSource(recordSource(m_mod.Selected_formcode, m_mod.Selected_key));
        m_Data1->Refresh();
    } catch (const dao::DaoError& e) {
        Show_error_box(ErrorInfo::from(e), QStringLiteral("Shownames"));
    }
}

void Indexnames::Grid1_BeforeDelete(bool& cancel) {
    // cancel is only set to true here, so any other answer leaves the grid's own value.
    if (Ask_delete() != ui::Answer::Yes) cancel = true;
}

void Indexnames::Grid1_Error(int dataError, int& response) {
    // A delete the user declined needs no further word.
    if (dataError == grid::kErrDeleteCancelled) response = datactl::vbDataErrContinue;
}

}  // namespace core
