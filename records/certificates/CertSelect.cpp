// CertWindow: Select, Sort and Goto of the certificate windows. They run the general window's
// commands (core/GridWindow) on Data1, with the certificate windows' own differences: a record
// holding unsaved changes is saved or dropped first as leaving it is, they sort on the field of the
// box with the focus, and repaint the pen afterwards.

#include "records/certificates/CertWindow.h"

#include "core/GridWindow.h"
#include "datactl/DataControl.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QKeyEvent>

namespace certs {

void CertWindow::Mensearch_Click() {
    if (!leaveForCommand()) return;
    // The selection dialog and its run are the general window's; after Quit the window keeps its
    // selection, as its records stay as they were. The certificate window neither counts its
    // records nor moves the focus (the grid's focus would start an edit).
    Select_cancel = core::Select_records({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}, this, false);
    if (Select_cancel == -1) return;
    Form_Paint();
}

QString CertWindow::sortField() const {
    // A menu or its shortcut leaves the focus where it was: in a box, on the grid, on the tab.
    for (const QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
        const Box* def = m_boxDefs.value(const_cast<QWidget*>(w));
        if (def) return def->field ? QLatin1String(def->field) : QString();
    }
    return {};
}

void CertWindow::Quicksort(const QString& direction) {
    // The field is that of the box the user was in, before a question on leaving the record moves the focus.
    const QString field = sortField();
    if (!leaveForCommand()) return;
    if (field.isEmpty()) {
        ui::MsgBox(QStringLiteral("No sort field selected"), ui::vbOKOnly + ui::vbQuestion, QStringLiteral("Quick sort"));
        return;
    }
    // A refused order leaves the records as they were shown before it.
    const QString before = m_Data1->RecordSource();
    core::Apply_sort(*m_Data1, core::Sort_source(m_type.Tb, Selectrange, field, direction), before);
}

void CertWindow::MenGoto_Click() {
    if (!leaveForCommand()) return;
    core::Goto_record({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange});
    Form_Paint();
}

}  // namespace certs
