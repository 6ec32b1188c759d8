// frmGrid: Select, Sort and Goto.

#include "records/frmGrid.h"

#include "core/GridWindow.h"
#include "grid/Grid.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace records {

void frmGrid::buildSelectMenus() {
    QAction* select = m_menuBar->addAction(QStringLiteral("&Select"));
    select->setObjectName(QStringLiteral("Menselect"));
    connect(select, &QAction::triggered, this, [this] { Menselect_Click(); });
    QMenu* sort = m_menuBar->addMenu(QStringLiteral("S&ort"));
    sort->setObjectName(QStringLiteral("Mensort"));
    QAction* asc = sort->addAction(QStringLiteral("Ascending"));
    asc->setObjectName(QStringLiteral("Menascending"));
    asc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    asc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(asc);
    connect(asc, &QAction::triggered, this, [this] {
        if (m_Grid->rowCountOfRecords() > 0) Quicksort(QStringLiteral("ASC"));
    });
    QAction* desc = sort->addAction(QStringLiteral("Descending"));
    desc->setObjectName(QStringLiteral("Mendescending"));
    desc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    desc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(desc);
    connect(desc, &QAction::triggered, this, [this] {
        if (m_Grid->rowCountOfRecords() > 0) Quicksort(QStringLiteral("DESC"));
    });
    QAction* go = m_menuBar->addAction(QStringLiteral("&Goto"));
    go->setObjectName(QStringLiteral("Mengoto"));
    connect(go, &QAction::triggered, this, [this] { Mengoto_Click(); });
}

void frmGrid::Menselect_Click() {
    Select_cancel = core::Select_records({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}, this);
}

void frmGrid::Quicksort(const QString& direction) {
    core::Quicksort_records({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}, Clicked_column, direction);
}

void frmGrid::Mengoto_Click() { core::Goto_record({m_mod, *m_Data1, *m_Grid, m_type.Tb, Selectrange}); }

}  // namespace records
