#include "Publish/dlgSort.h"

#include "Publish/frmPublish.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace publish {

dlgSort::dlgSort(frmPublish& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_main(main) {
    setObjectName(QStringLiteral("dlgSort"));
    setWindowTitle(QStringLiteral("Sort"));
    setModal(false);
    buildControls();
    Form_Load();
    setHelpTopic(this, QStringLiteral("sort"));
}

void dlgSort::buildControls() {
    setFixedSize(ui::TwipsRect{0, 0, 6480, 4320}.toPixels().size());
    lstFrom = ui::make<QListWidget>(this, QStringLiteral("lstFrom"), {120, 120, 2520, 3000});
    lstTo = ui::make<QListWidget>(this, QStringLiteral("lstTo"), {3840, 120, 2520, 3000});
    auto button = [this](const char* name, const char* caption, int top) {
        auto* b = ui::make<QPushButton>(this, QString::fromLatin1(name), {2760, top, 960, 420});
        b->setText(QString::fromLatin1(caption));
        b->setAutoDefault(false);
        return b;
    };
    cmdAddAsc = button("cmdAddAsc", "> Asc", 240);
    cmdAddDesc = button("cmdAddDesc", "> Desc", 780);
    cmdRemove = button("cmdRemove", "<", 1320);
    cmdSort = button("cmdSort", "Sort Now", 2460);
    auto* hint = ui::make<QLabel>(this, QStringLiteral("Label1"), {120, 3240, 6240, 960});
    hint->setText(QStringLiteral("Click on an entry in the first box, then click on the > Asc for ascending or >Desc for "
                                 "descending sorts. Clck the Sort Now to sort on your select entries."));
    hint->setWordWrap(true);
    setLightYellowGround(hint);
    connect(cmdAddAsc, &QPushButton::clicked, this, &dlgSort::cmdAddAsc_Click);
    connect(cmdAddDesc, &QPushButton::clicked, this, &dlgSort::cmdAddDesc_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &dlgSort::cmdRemove_Click);
    connect(cmdSort, &QPushButton::clicked, this, &dlgSort::cmdSort_Click);
}

void dlgSort::Form_Load() {
    lstFrom->clear();
    try {
        if (dao::Recordset* rs = m_main.Data1().Recordset())
            for (int i = 0; i < rs->Fields().Count(); ++i) lstFrom->addItem(rs->Fields(i).Name());
    } catch (const dao::DaoError&) {
        // Without records there are no fields to offer; the list stays empty.
    }
    if (lstFrom->count() > 0) lstFrom->setCurrentRow(0);
    lstTo->clear();
}

void dlgSort::addKey(const QString& direction) {
    QListWidgetItem* item = lstFrom->currentItem();
    if (!item || !item->isSelected()) return;
    lstTo->addItem(item->text() + direction);
    delete lstFrom->takeItem(lstFrom->row(item));
}

void dlgSort::cmdAddAsc_Click() { addKey(QStringLiteral(" Asc")); }

void dlgSort::cmdAddDesc_Click() { addKey(QStringLiteral(" Desc")); }

void dlgSort::cmdRemove_Click() {
    QListWidgetItem* item = lstTo->currentItem();
    if (!item || !item->isSelected()) return;
    const QString text = item->text();
    const int blank = text.indexOf(QLatin1Char(' '));
    lstFrom->addItem(blank < 0 ? text : text.left(blank + 1));
    delete lstTo->takeItem(lstTo->row(item));
}

void dlgSort::cmdSort_Click() {
    if (lstTo->count() == 0) return;
    QStringList keys;
    for (int i = 0; i < lstTo->count(); ++i) {
        lstTo->setCurrentRow(i);
        keys << lstTo->item(i)->text();
    }
    modPublish& module = m_main.module();
    const QString previous = module.Order_clause;
    module.Order_clause = orderClauseOf(keys);
    // An order the engine refuses is not kept, so that the next selection does not carry it.
    if (!m_main.Requery()) module.Order_clause = previous;
}

}  // namespace publish
