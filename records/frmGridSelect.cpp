// frmGrid: Select, Sort and Goto.

#include "records/frmGrid.h"

#include "core/Messages.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "core/WindowHelpers.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <functional>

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
    m_mod.Query_database = m_Data1->DatabaseName();
    m_mod.Query_table = m_type.Tb;
    QString chosen;
    {
        core::Selectit dialog(m_mod, this);
        dialog.Text1()->setPlainText(Selectrange);
        dialog.exec();
        chosen = dialog.Selectrange;
        Select_cancel = dialog.Select_cancel;
    }
    // After Quit the grid still shows the old selection, so the window keeps its own.
    if (Select_cancel == -1) return;
    Selectrange = chosen;
    const QString all = QStringLiteral("Select * from ") + m_type.Tb;
    // Each step runs on the selection and, should it fail, once more on all records; a second
    // failure (the table itself cannot be read) ends the command with its error shown.
    bool fellBack = false;
    const auto run = [&](const std::function<void()>& body) {
        for (;;) {
            try {
                body();
                return true;
            } catch (const dao::DaoError& e) {
                core::Show_query_error(e.number);
                if (fellBack) return false;
                fellBack = true;
                m_Data1->setRecordSource(all);
            }
        }
    };
    ui::Hourglass busy;
    if (!run([&] { m_Data1->setRecordSource(all + QStringLiteral(" ") + Selectrange); })) return;
    if (!run([&] { m_Data1->Refresh(); })) return;
    if (!run([&] {
            if (dao::Recordset* rs = m_Data1->Recordset()) {
                rs->MoveLast();
                rs->MoveFirst();
            }
        }))
        return;
    m_Grid->setFocus();
}

void frmGrid::Quicksort(const QString& direction) {
    QString field;
    if (m_Grid->SelStartCol() >= 0 && Clicked_column >= 0 && Clicked_column < m_Grid->Columns().Count())
        field = m_Grid->Columns(Clicked_column).DataField();
    if (field.isEmpty()) {
        ui::MsgBox(QStringLiteral("No sort field(column) selected"), ui::vbOKOnly + ui::vbQuestion,
                   QStringLiteral("Column sort"));
        return;
    }
    const QString base = QStringLiteral("Select * from ") + m_type.Tb + QStringLiteral(" ");
    const qsizetype p = Selectrange.indexOf(QLatin1String("Order by"), 0, Qt::CaseInsensitive);
    try {
        if (p >= 0)
            m_Data1->setRecordSource(base + Selectrange.left(p) + QStringLiteral(" Order by ") + field + " " + direction);
        else
            m_Data1->setRecordSource(base + Selectrange + QStringLiteral(" order by ") + field + " " + direction);
        m_Data1->Refresh();
    } catch (const dao::DaoError& e) {
        ui::MsgBox(core::Str(e.number) + QStringLiteral(" ") + e.description, ui::vbOKOnly, QStringLiteral("Quicksort Error"));
        try {
            m_Data1->setRecordSource(QStringLiteral("Select * from ") + m_type.Tb);
            m_Data1->Refresh();
        } catch (const dao::DaoError& again) {
            core::Show_query_error(again.number);
            return;
        }
    }
    Recordcount();
    m_Grid->setFocus();
}

void frmGrid::Mengoto_Click() {
    dao::Recordset* rs = m_Data1->Recordset();
    if (!rs || m_Grid->rowCountOfRecords() == 0) return;
    QByteArray mark;
    try {
        mark = rs->Bookmark();
        m_mod.Last_goto = ui::InputBox(QStringLiteral("Goto a specific record"), QStringLiteral("Enter your search"),
                                       m_mod.Last_goto);
        if (m_mod.Last_goto.isEmpty()) return;
        ui::Hourglass busy;
        rs->FindNext(m_mod.Last_goto);
        if (rs->NoMatch()) {
            ui::MsgBox(QStringLiteral("Record Not Found"), ui::vbInformation, QStringLiteral("Goto Record"));
            rs->setBookmark(mark);
        }
    } catch (const dao::DaoError& e) {
        const QString text = e.number == 3070 ? QStringLiteral("Database field not recognised.")
                                              : core::Str(e.number) + QStringLiteral(" ") + e.description;
        ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Goto Error"));
    }
}

}  // namespace records
