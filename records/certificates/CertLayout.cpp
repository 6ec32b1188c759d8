// CertWindow: layouts and user columns of the certificate windows: Save Layout, Load Layout, Add
// New Column, Delete Column and Edit Column Titles. Adding and deleting a user column are the
// record window's (RecordWindowColumns.cpp); the layout is saved and loaded under the record type's
// LayoutName, so that what is saved comes back.

#include "records/certificates/CertWindow.h"

#include "core/Steps.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QMenu>

namespace certs {

void CertWindow::buildColumnItems(QMenu* edit, const std::function<const char*(const char*, const char*)>& caption) {
    QAction* titles = edit->findChild<QAction*>(QStringLiteral("Mencoledit"));
    const std::pair<const char*, const char*> items[] = {{"Menaddcol", "&Add New Column"}, {"Mendelcol", "De&lete Column"}};
    for (const auto& [name, common] : items) {
        QAction* a = addMenuItem(edit, caption(name, common), name, [this, name = QLatin1String(name)] {
            if (name == QLatin1String("Menaddcol")) Menaddcol_Click();
            else Mendelcol_Click();
        });
        // In menu order, before Edit Column Titles.
        if (titles) {
            edit->removeAction(a);
            edit->insertAction(titles, a);
        }
    }
}

bool CertWindow::unsavedEdit() const { return Check_for_edit() || m_Grid->hasPendingChanges(); }

void CertWindow::Menlaysave_Click() { saveLayout(); }

void CertWindow::Menlayload_Click() {
    if (Check_for_edit()) return;
    core::step([&] { m_Grid->LoadLayout(); });
    Form_Resize();
}

void CertWindow::Menaddcol_Click() {
    // The records are closed and opened again around the change of the table: an edit not yet
    // saved would be lost, so the command waits, as Load Layout does.
    if (unsavedEdit()) return;
    addUserColumn(false);
}

void CertWindow::Mendelcol_Click() {
    if (unsavedEdit()) return;
    const bool ask = m_table.commands.askSaveAfterDeleteColumn;
    deleteUserColumn([ask] {
        if (!ask) return true;
        return ui::MsgBox(QStringLiteral("Do you want to save now"), ui::vbYesNo + ui::vbQuestion,
                          QStringLiteral("Save New Grid Layout")) == ui::Answer::Yes;
    });
}

void CertWindow::Mencoledit_Click() {
    if (Clicked_column == -1) {
        ui::MsgBox(QStringLiteral("No Column Selected"), ui::vbQuestion, QStringLiteral("Grid Column Titles"));
        return;
    }
    core::step([&] {
        grid::Column& c = m_Grid->Columns(Clicked_column);
        // Cancel gives an empty answer: the column keeps its title.
        const QString title = ui::InputBox(QStringLiteral("Please Enter a new title"), QStringLiteral("Edit Column Title"), c.Caption());
        if (!title.isEmpty()) c.setCaption(title);
    });
}

}  // namespace certs
