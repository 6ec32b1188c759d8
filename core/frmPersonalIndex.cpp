// frmPersonalIndex: the personal references of the master index.

#include "core/frmPersonalIndex.h"

#include "core/GridWindow.h"

#include "core/Files.h"
#include "core/TallosMod.h"
#include "dao/DaoError.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Twips.h"

namespace core {

// Only rows with a personal reference are listed. The name column joins forename and surname with
// one space inside the query, and the grid's second column binds to it through the alias "name".
const QString frmPersonalIndex::kRecordSource = QStringLiteral(
    "Select Personalref, forename + ' ' + surname as name from Masterindex where Personalref <> '' order by Personalref");

frmPersonalIndex::frmPersonalIndex(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod) {
    buildControls();
    Form_Load();
}

frmPersonalIndex::~frmPersonalIndex() = default;

void frmPersonalIndex::buildControls() {
    setObjectName(QStringLiteral("frmPersonalIndex"));
    setWindowTitle(QStringLiteral("Personal References in the Index"));
    setModal(true);
    resize(ui::twipsToPixels(6000), ui::twipsToPixels(4800));
    m_Grid1 = ui::make<grid::Grid>(this, QStringLiteral("Grid1"), {60, 60, 5800, 4200});
    m_Data1 = ui::make<datactl::DataControl>(this, QStringLiteral("Data1"), {60, 4320, 3000, 360});
    // The data control only feeds the grid and is never shown.
    m_Data1->setVisible(false);
    // Adding, editing and deleting are all switched off, so the list cannot change the master
    // index.
    m_Grid1->setAllowAddNew(false);
    m_Grid1->setAllowUpdate(false);
    m_Grid1->setAllowDelete(false);
    const GridColumnDef columns[] = {{"Personal Reference", "Personalref", 1800}, {"Name", "name", 3600}};
    addColumns(*m_Grid1, columns);
    m_Grid1->setDataSource(m_Data1);
}

void frmPersonalIndex::Form_Load() {
    try {
        // The database comes from findFile on the module's data folder and master database name.
        // Refresh then runs kRecordSource against it.
        m_Data1->setDatabaseName(findFile(m_mod.Data_folder, m_mod.Master_db_name));
        m_Data1->setRecordSource(kRecordSource);
        m_Data1->Refresh();
    } catch (const dao::DaoError&) {
        // The list only helps the user choose a reference: one that cannot be read stays empty.
    }
}

}  // namespace core
