// Selectit: the selection dialog and its saved selections.

#include "core/Selectit.h"

#include "core/Messages.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/QueryDef.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>

namespace core {

namespace {

QRegularExpression fromTable(const QString& table) {
    return QRegularExpression(QStringLiteral("\\bfrom\\s+(\\[%1\\]|%1)(\\s+|$)").arg(QRegularExpression::escape(table)),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

void appendToSqlBox(QPlainTextEdit* box, const QString& text, bool separate) {
    QString all = box->toPlainText();
    if (separate && !all.endsWith(QLatin1Char(' '))) all += QLatin1Char(' ');
    all += text;
    box->setPlainText(all);
    box->moveCursor(QTextCursor::End);
    box->setFocus();
}

void fillFieldList(QListWidget* list, dao::Database& db, const QString& table, const QStringList& omit) {
    list->clear();
    dao::TableDef& def = db.TableDefs(table);
    for (int i = 0; i < def.Fields().Count(); ++i) {
        const dao::Field& f = def.Fields()[i];
        if (omit.contains(f.Name(), Qt::CaseInsensitive)) continue;
        const bool text = f.Type() == dao::dbText || f.Type() == dao::dbMemo;
        list->addItem((text ? QStringLiteral(" ") : QStringLiteral("*")) + f.Name());
    }
}

bool Selectit::selectsFromTable(const QString& sql, const QString& table) {
    return fromTable(table).match(sql).hasMatch();
}

QString Selectit::selectionPart(const QString& sql, const QString& table) {
    const QString trimmed = sql.trimmed();
    const QRegularExpressionMatch m = fromTable(table).match(trimmed);
    if (!m.hasMatch()) return trimmed;
    return trimmed.mid(m.capturedEnd()).trimmed();
}

Selectit::Selectit(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod) {
    buildControls();
    connectEvents();
    Database_setup();
    Build_list1();
    Build_querylist();
    m_Text1->setPlainText(Selectrange);
}

Selectit::~Selectit() {
    if (!m_db) return;
    try {
        m_db->Close();
    } catch (const dao::DaoError&) {
        // the dialog is going; a database that will not close cleanly is closed by its destructor
    }
}

void Selectit::buildControls() {
    setObjectName(QStringLiteral("Selectit"));
    setWindowTitle(QStringLiteral("Record Selection"));
    setModal(true);
    resize(ui::twipsToPixels(7800), ui::twipsToPixels(5400));

    ui::make<QLabel>(this, QStringLiteral("Label1"), {120, 60, 1800, 240}, QStringLiteral("Keywords"));
    m_Keyword = ui::make<QListWidget>(this, QStringLiteral("Keyword"), {120, 300, 1500, 1900});
    for (const char* k : {"Where ", "Order by ", "Like ", "Between ", "And ", "Or ", "Not "})
        m_Keyword->addItem(QString::fromLatin1(k));
    ui::make<QLabel>(this, QStringLiteral("Label2"), {1740, 60, 2400, 240}, QStringLiteral("Form Field Names"));
    m_List1 = ui::make<QListWidget>(this, QStringLiteral("List1"), {1740, 300, 2400, 1900});
    ui::make<QLabel>(this, QStringLiteral("Label3"), {4260, 60, 1200, 240}, QStringLiteral("Relation"));
    m_List2 = ui::make<QListWidget>(this, QStringLiteral("List2"), {4260, 300, 1100, 1900});
    for (const char* r : {"= ", "<> ", ">= ", "<= ", "\"", "Yes ", "No ", "* "}) m_List2->addItem(QString::fromLatin1(r));
    ui::make<QLabel>(this, QStringLiteral("Label5"), {5480, 60, 2200, 240}, QStringLiteral("Queries"));
    m_ListQueries = ui::make<QListWidget>(this, QStringLiteral("ListQueries"), {5480, 300, 2200, 1900});
    ui::make<QLabel>(this, QStringLiteral("Label4"), {120, 2280, 1200, 240}, QStringLiteral("SQL"));
    m_Text1 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text1"), {120, 2520, 7560, 2000});

    const auto button = [&](const char* name, int left, const char* caption) {
        return ui::make<QPushButton>(this, QString::fromLatin1(name), {left, 4650, 1150, 400}, QString::fromLatin1(caption));
    };
    m_cmdQuit = button("cmdQuit", 120, "&Quit");
    m_cmdClear = button("cmdClear", 1380, "&Clear");
    m_cmdNew = button("cmdNew", 2640, "&New");
    m_cmdDelete = button("cmdDelete", 3900, "&Delete");
    m_cmdSave = button("cmdSave", 5160, "&Save");
    m_cmdRun = button("cmdRun", 6420, "&Run");
    for (QPushButton* b : {m_cmdQuit, m_cmdClear, m_cmdNew, m_cmdDelete, m_cmdSave, m_cmdRun}) b->setAutoDefault(false);
    m_cmdDelete->setEnabled(false);
    m_cmdSave->setEnabled(false);
}

void Selectit::connectEvents() {
    connect(m_Keyword, &QListWidget::itemClicked, this, &Selectit::Keyword_Click);
    connect(m_List1, &QListWidget::itemClicked, this, &Selectit::List1_Click);
    connect(m_List2, &QListWidget::itemClicked, this, &Selectit::List2_Click);
    connect(m_ListQueries, &QListWidget::itemClicked, this, &Selectit::ListQueries_Click);
    connect(m_cmdClear, &QPushButton::clicked, this, &Selectit::cmdClear_Click);
    connect(m_cmdNew, &QPushButton::clicked, this, &Selectit::cmdNew_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &Selectit::cmdSave_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &Selectit::cmdDelete_Click);
    connect(m_cmdRun, &QPushButton::clicked, this, &Selectit::cmdRun_Click);
    connect(m_cmdQuit, &QPushButton::clicked, this, &Selectit::cmdQuit_Click);
}

void Selectit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_Text1->setFocus();
}

void Selectit::reject() { cmdQuit_Click(); }

void Selectit::Database_setup() {
    m_table = m_mod.Query_table;
    try {
        m_db = dao::OpenDatabase(m_mod.Query_database);
    } catch (const dao::DaoError&) {
        m_db.reset();   // a database that cannot be opened leaves the lists empty
    }
}

void Selectit::Build_list1() {
    m_List1->clear();
    if (!m_db) return;
    try {
        fillFieldList(m_List1, *m_db, m_table, {QStringLiteral("Formcode")});
    } catch (const dao::DaoError&) {
        m_List1->clear();   // a table that cannot be read leaves the list empty
    }
}

void Selectit::Build_querylist() {
    m_ListQueries->clear();
    if (!m_db) return;
    try {
        for (dao::QueryDef& q : m_db->QueryDefs()) {
            if (!selectsFromTable(q.SQL(), m_table)) continue;
            if (q.Name().startsWith(QLatin1String("Report"), Qt::CaseInsensitive)) continue;
            m_ListQueries->addItem(q.Name());
        }
    } catch (const dao::DaoError&) {
        // the list shows what could be read
    }
}

void Selectit::append(const QString& text, bool separate) { appendToSqlBox(m_Text1, text, separate); }

void Selectit::Keyword_Click(QListWidgetItem* item) { append(item->text(), true); }
void Selectit::List1_Click(QListWidgetItem* item) { append(item->text().mid(1), true); }
void Selectit::List2_Click(QListWidgetItem* item) { append(item->text().trimmed(), false); }

void Selectit::loadQuery(const QString& name) {
    m_current = name;
    setWindowTitle(QStringLiteral("SQL query ") + name);
    m_cmdDelete->setEnabled(name.startsWith(QLatin1String("User")));
    // The window's own data source is listed for reading only: saving over it would narrow the
    // window at every later open.
    const bool dataSource = name.compare(m_table + QStringLiteral("Query"), Qt::CaseInsensitive) == 0;
    try {
        m_Text1->setPlainText(selectionPart(m_db->QueryDefs(name).SQL(), m_table));
    } catch (const dao::DaoError& e) {
        Report_error(ErrorInfo::from(e), QStringLiteral("ListQueries_Click"));
    }
    m_cmdSave->setEnabled(!dataSource);
}

void Selectit::ListQueries_Click(QListWidgetItem* item) {
    if (item && m_db) loadQuery(item->text());
}

void Selectit::cmdClear_Click() { m_Text1->clear(); }

void Selectit::cmdNew_Click() {
    const QString answer = ui::InputBox(QStringLiteral("Please enter a query name"), QStringLiteral("New Query"));
    if (answer.isEmpty() || !m_db) return;
    const QString name = QStringLiteral("User") + answer;
    try {
        m_db->CreateQueryDef(name, QStringLiteral("Select * from ") + m_table);
    } catch (const dao::DaoError& e) {
        Report_error(ErrorInfo::from(e), QStringLiteral("cmdNew_Click"), name);
        return;
    }
    m_ListQueries->addItem(name);
    m_ListQueries->setCurrentRow(m_ListQueries->count() - 1);
    loadQuery(name);
}

void Selectit::cmdSave_Click() {
    if (m_Text1->toPlainText().isEmpty()) return;
    try {
        if (!m_db || m_current.isEmpty()) throw dao::DaoError(dao::errItemNotFound, QStringLiteral("Item not found in this collection."), QStringLiteral("DAO.QueryDefs"));
        m_db->QueryDefs(m_current).setSQL(QStringLiteral("Select * from ") + m_table + QStringLiteral(" ") + m_Text1->toPlainText());
    } catch (const dao::DaoError& e) {
        Report_error(ErrorInfo::from(e), QStringLiteral("cmdSave_Click"), m_Text1->toPlainText());
    }
}

void Selectit::cmdDelete_Click() {
    if (m_current.isEmpty() || !m_current.startsWith(QLatin1String("User")) || !m_db) return;
    if (Ask_delete() != ui::Answer::Yes) return;
    try {
        m_db->QueryDefs().Delete(m_current);
    } catch (const dao::DaoError& e) {
        Report_error(ErrorInfo::from(e), QStringLiteral("cmdDelete_Click"), m_current);
    }
    m_current.clear();
    Build_querylist();
    m_cmdDelete->setEnabled(false);
    m_cmdSave->setEnabled(false);
    setWindowTitle(QStringLiteral("Queries"));
}

void Selectit::cmdRun_Click() {
    Selectrange = m_Text1->toPlainText();
    Select_cancel = 0;
    hide();
    done(QDialog::Accepted);
}

void Selectit::cmdQuit_Click() {
    Select_cancel = -1;
    hide();
    done(QDialog::Rejected);
}

}  // namespace core
