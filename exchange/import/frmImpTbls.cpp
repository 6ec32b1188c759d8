#include "exchange/import/frmImpTbls.h"

#include "dao/Database.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QListWidget>

namespace exchange {

frmImpTbls::frmImpTbls(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImpTbls"));
    setWindowTitle(QStringLiteral("Import Tables"));
    setModal(true);
    setFixedSize(ui::TwipsRect{0, 0, 5400, 4800}.toPixels().size());
    m_Label1 = ui::make<QLabel>(this, QStringLiteral("Label1"), {120, 120, 5160, 285}, QStringLiteral(" Tables in "));
    ui::make<QLabel>(this, QStringLiteral("Label2"), {120, 480, 5160, 285}, QStringLiteral("Please Select a Table / Worksheet"));
    m_lstTables = ui::make<QListWidget>(this, QStringLiteral("lstTables"), {120, 840, 5160, 3360});
    m_labFileandPath = ui::make<QLabel>(this, QStringLiteral("labFileandPath"), {120, 4320, 5160, 285});
    connect(m_lstTables, &QListWidget::itemClicked, this, [this] { lstTables_Click(); });
}

void frmImpTbls::Form_Load(const QString& databaseName, const QString& connect) {
    m_lstTables->clear();
    const bool own = connect == QLatin1String("Access");
    // Listing the tables of a file someone sent must not change it: it is only read. A file that
    // cannot be opened or listed whole is the caller's to report, naming it, rather than offered
    // with a list cut short.
    auto db = dao::OpenDatabase(databaseName, false, true, own ? QString() : connect);
    dao::TableDefs& tables = db->TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        const dao::TableDef& t = tables[i];
        if ((t.Attributes() & static_cast<long>(0x80000002L)) != 0) continue;
        m_lstTables->addItem(t.Name());
    }
    db->Close();
}

void frmImpTbls::listNames(const QStringList& names) {
    m_lstTables->clear();
    m_lstTables->addItems(names);
}

void frmImpTbls::lstTables_Click() {
    if (!m_lstTables->currentItem()) return;
    m_chosen = m_lstTables->currentItem()->text();
    hide();
    accept();
}

}  // namespace exchange
