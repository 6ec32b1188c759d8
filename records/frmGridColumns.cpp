// frmGrid: user columns and saved layouts: Load Layout, Style, Add new Column, Delete Column and
// Edit Columns (Save Layout is in frmGrid.cpp; adding and deleting a user column are the base's,
// RecordWindowColumns.cpp).

#include "records/frmGrid.h"
#include "core/Steps.h"

#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "core/frmStyles.h"
#include "core/frmcolfeatures.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace records {

// Adds its entries to the File and Edit menus it finds by object name, and a menu it doesn't find
// gets none; buildCommands calls it after creating mnuEdit, so Edit exists by then.
void frmGrid::buildColumnMenus() {
    QMenu* file = m_menuBar->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QMenu* edit = m_menuBar->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    // Each entry's action runs the given member on this window when triggered; Style's handler
    // belongs to the base and is reached through the same member pointer.
    auto add = [&](QMenu* menu, const char* name, const char* caption, void (frmGrid::*slot)()) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    if (file) {
        add(file, "Menlaysave", "Save Layout", &frmGrid::Menlaysave_Click);
        add(file, "Menlayload", "Load Layout", &frmGrid::Menlayload_Click);
        add(file, "Menstyle", "S&tyle", &RecordWindow::Menstyle_Click);
    }
    if (edit) {
        add(edit, "Menaddcol", "&Add new Column", &frmGrid::Menaddcol_Click);
        add(edit, "Mendelcol", "De&lete Column", &frmGrid::Mendelcol_Click);
        add(edit, "Meneditcol", "&Edit Columns", &frmGrid::Meneditcol_Click);
    }
}

// Loads the layout file named by the record type's descriptor, trimmed, into the grid; the
// window's layout then runs again in a step of its own.
void frmGrid::Menlayload_Click() {
    core::step([&] {
        m_Grid->setLayoutFileName(m_type.LayoutFile.trimmed());
        m_Grid->LoadLayout();
    });
    core::step([&] { Form_Resize(); });
}

void frmGrid::Meneditcol_Click() {
    Clicked_column = 0;
    {
        core::frmcolfeatures features(*m_Grid, *m_Data1, this);
        features.exec();
    }
    // Marks the layout changed whatever was done in the modal window, once that window has closed
    // and been destroyed.
    Layout_changed = -1;
    core::Reset_pointer();
}

void frmGrid::Menaddcol_Click() { addUserColumn(true); }

void frmGrid::Mendelcol_Click() { deleteUserColumn({}); }

}  // namespace records
