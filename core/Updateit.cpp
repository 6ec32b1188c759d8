// Updateit: the bulk update and delete dialog.

#include "core/Updateit.h"

#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "dao/Constants.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "dao/TableDef.h"
#include "dao/Workspace.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

namespace core {

namespace {

// The tab indexes follow the order in which buildControls adds the pages (warning, update,
// delete). SSTab1_Click compares against them, so reordering the tabs means changing these values
// as well.
constexpr int kWarningTab = 0;
constexpr int kUpdateTab = 1;
constexpr int kDeleteTab = 2;

const QString kWarning1 = QStringLiteral(
    "This dialog allows for updates and deletes on mass.   If you are unsure about using this facility then please "
    "exit now.    IT IS STRONGLY RECOMMENDED THAT YOU HAVE A BACKUP PRIOR TO USING THIS FEATURE.");
const QString kWarning2 = QStringLiteral(
    "After using this feature the forms index check option will automatically be run, this ensures the integrity of "
    "the master index. If you use the delete feature then you should run the Index check option found in the Master "
    "Index form.");

// The items keep their trailing blanks, so a click on one appends a word that is already spaced to
// the statement box.
QListWidget* list(QWidget* page, const char* name, ui::TwipsRect place, std::initializer_list<const char*> items) {
    auto* l = ui::make<QListWidget>(page, QString::fromLatin1(name), place);
    for (const char* i : items) l->addItem(QString::fromLatin1(i));
    return l;
}

// Entries of the master index are keyed by form code and record key.
QString entryId(const QVariant& formcode, const QVariant& key) {
    // For example, form code "CT" with key 42 gives "CT\t42". removeOrphanEntries splits on the
    // tab to get the two parts back. A key that is not numeric becomes 0 through toLongLong.
    return formcode.toString() + QLatin1Char('\t') + QString::number(key.toLongLong());
}

}  // namespace

Updateit::Updateit(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod) {
    buildControls();
    connect(m_SSTab1, &QTabWidget::currentChanged, this, &Updateit::SSTab1_Click);
    // Each of the six lists appends its clicked item to the statement box. Field-list items lose
    // their first character (mid(1)); keyword and relation items go in whole.
    const auto clicks = [&](QListWidget* l, bool field) {
        connect(l, &QListWidget::itemClicked, this, [this, field](QListWidgetItem* item) {
            appendToSqlBox(m_Text1, field ? item->text().mid(1) : item->text(), true);
        });
    };
    clicks(m_Updatekeyword, false);
    clicks(m_Updaterelation, false);
    clicks(m_Updatefields, true);
    clicks(m_Deletekeyword, false);
    clicks(m_Deleterelation, false);
    clicks(m_Deletefields, true);
    connect(m_cmdClear, &QPushButton::clicked, this, &Updateit::cmdClear_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &Updateit::cmdOK_Click);
    // Quit rejects directly and leaves closing the database to the destructor.
    connect(m_cmdQuit, &QPushButton::clicked, this, &QDialog::reject);
}

Updateit::~Updateit() {
    // m_db is null when OpenDatabase failed or Database_setup has not run yet, so there is nothing
    // to close.
    if (!m_db) return;
    try {
        m_db->Close();
    } catch (const dao::DaoError&) {
        // the dialog is going; a database that will not close cleanly is closed by its destructor
    }
}

void Updateit::buildControls() {
    setObjectName(QStringLiteral("Updateit"));
    setWindowTitle(QStringLiteral("Multiple Update/Delete"));
    setModal(true);
    // Every ui::make rectangle and this size are given in twips and converted to pixels.
    resize(ui::twipsToPixels(7800), ui::twipsToPixels(6600));

    m_SSTab1 = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"), {120, 60, 7560, 3600});
    // The pages are created without a parent; addTab reparents each one to the tab widget.
    auto* warning = new QWidget;
    auto* w1 = ui::make<QLabel>(warning, QStringLiteral("Label1"), {120, 120, 7200, 1200}, kWarning1);
    auto* w2 = ui::make<QLabel>(warning, QStringLiteral("Label2"), {120, 1440, 7200, 1200}, kWarning2);
    w1->setWordWrap(true);
    w2->setWordWrap(true);
    m_SSTab1->addTab(warning, QStringLiteral("WARNING"));

    auto* update = new QWidget;
    m_Updatekeyword = list(update, "Updatekeyword", {120, 360, 1400, 1900},
                           {"Where ", "Set ", "Like ", "Between ", "And ", "Or ", "Not "});
    ui::make<QLabel>(update, QStringLiteral("Label3"), {1640, 120, 2400, 240}, QStringLiteral("Form Field Names"));
    m_Updatefields = ui::make<QListWidget>(update, QStringLiteral("Updatefields"), {1640, 360, 2400, 1900});
    ui::make<QLabel>(update, QStringLiteral("Label4"), {4160, 120, 1600, 240}, QStringLiteral("Relation/Functions"));
    m_Updaterelation = list(update, "Updaterelation", {4160, 360, 1300, 1900},
                            {"= ", "<> ", ">= ", "<= ", "\"", "Yes ", "No ", "* ", "CVDATE( ", "LCASE( ", "UCASE( ", "+ ",
                             "(", ") "});
    auto* updateSyntax = ui::make<QGroupBox>(update, QStringLiteral("Frame1"), {5580, 360, 1800, 1900});
    updateSyntax->setTitle(QStringLiteral("Syntax for Update"));
    ui::make<QLabel>(updateSyntax, QStringLiteral("Label5"), {60, 300, 1680, 1400},
                     QStringLiteral("Set field = newvalue Where ........"))
        ->setWordWrap(true);
    m_SSTab1->addTab(update, QStringLiteral("UPDATE"));

    auto* del = new QWidget;
    m_Deletekeyword = list(del, "Deletekeyword", {120, 360, 1400, 1900},
                           {"Where ", "Like ", "Between ", "And ", "Or ", "Not "});
    ui::make<QLabel>(del, QStringLiteral("Label6"), {1640, 120, 2400, 240}, QStringLiteral("Form Field Names"));
    m_Deletefields = ui::make<QListWidget>(del, QStringLiteral("Deletefields"), {1640, 360, 2400, 1900});
    ui::make<QLabel>(del, QStringLiteral("Label7"), {4160, 120, 1600, 240}, QStringLiteral("Relation"));
    m_Deleterelation = list(del, "Deleterelation", {4160, 360, 1300, 1900},
                            {"= ", "<> ", ">= ", "<= ", "\"", "Yes ", "No ", "* "});
    auto* deleteSyntax = ui::make<QGroupBox>(del, QStringLiteral("Frame2"), {5580, 360, 1800, 1900});
    deleteSyntax->setTitle(QStringLiteral("Syntax for Delete"));
    ui::make<QLabel>(deleteSyntax, QStringLiteral("Label8"), {60, 300, 1680, 1400},
                     QStringLiteral("Where ........................."))
        ->setWordWrap(true);
    m_SSTab1->addTab(del, QStringLiteral("DELETE"));

    // This one box serves both tabs. Whatever it holds when Run is clicked is executed exactly as
    // written.
    m_Text1 = ui::make<QPlainTextEdit>(this, QStringLiteral("Text1"), {120, 3780, 7560, 1900});
    const auto button = [&](const char* name, int left, const char* caption) {
        auto* b = ui::make<QPushButton>(this, QString::fromLatin1(name), {left, 5800, 1150, 400}, QString::fromLatin1(caption));
        // No button becomes the default when it takes focus, so Enter does not press Run by
        // accident.
        b->setAutoDefault(false);
        return b;
    };
    m_cmdQuit = button("cmdQuit", 120, "&Quit");
    m_cmdClear = button("cmdClear", 3300, "&Clear");
    m_cmdOK = button("cmdOK", 6530, "&Run");
}

void Updateit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Activate runs on every showing. Each time it reopens the database, refills the field
    // lists, clears the statement and resets m_changedOnce.
    Form_Activate();
    m_Text1->setFocus();
}

void Updateit::Form_Activate() {
    // Clearing the module flag together with zeroing m_changedOnce means Data_changed reports only
    // the successes of this showing.
    m_mod.Clear_data_changed();
    m_changedOnce = 0;
    Database_setup();
    Build_lists();
    m_Text1->clear();
}

void Updateit::Database_setup() {
    // The old database object goes first. If the open then fails, m_db stays null, Build_lists
    // leaves the field lists empty and Run reports a missing file.
    m_db.reset();
    try {
        m_db = dao::OpenDatabase(m_mod.Query_database);
    } catch (const dao::DaoError& e) {
        ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Execution Error"));
    }
}

void Updateit::Build_lists() {
    m_Updatefields->clear();
    m_Deletefields->clear();
    if (!m_db) return;
    // Uniquekey and Formcode are left out of both field lists, so a click can never add them to
    // the statement.
    const QStringList omit{QStringLiteral("Uniquekey"), QStringLiteral("Formcode")};
    try {
        fillFieldList(m_Updatefields, *m_db, m_mod.Query_table, omit);
        fillFieldList(m_Deletefields, *m_db, m_mod.Query_table, omit);
    } catch (const dao::DaoError&) {
        // a table that cannot be read leaves the lists empty; Run reports the engine's error
    }
}

void Updateit::SSTab1_Click(int tab) {
    // Moving to the Update or Delete tab replaces any typed statement with the start of a new one.
    // Moving to the warning tab keeps the current text.
    if (tab == kUpdateTab) m_Text1->setPlainText(QStringLiteral("Update ") + m_mod.Query_table + QStringLiteral(" "));
    if (tab == kDeleteTab) m_Text1->setPlainText(QStringLiteral("Delete * From ") + m_mod.Query_table + QStringLiteral(" "));
    appendToSqlBox(m_Text1, QString(), false);
}

void Updateit::cmdClear_Click() { m_Text1->clear(); }

// The records of the table as "form code, tab, key": the row's own Formcode where the table has that
// field, else each form code whose record type is kept in this table.
QSet<QString> Updateit::recordIds() {
    // A case-insensitive match on the field names decides whether each row carries its own form
    // code.
    bool ownCodes = false;
    dao::TableDef& def = m_db->TableDefs(m_mod.Query_table);
    for (int i = 0; i < def.Fields().Count(); ++i)
        if (def.Fields()[i].Name().compare(QLatin1String("Formcode"), Qt::CaseInsensitive) == 0) ownCodes = true;
    QStringList tableCodes;
    // Without its own codes, a record counts under every code that the master's Control table
    // lists for this table, cut to two characters. For example, codes "DD" and "AP" with key 7
    // give "DD\t7" and "AP\t7". With no master database and no Formcode field, the set comes back
    // empty.
    if (!ownCodes && m_mod.dbMaster) {
        auto control = m_mod.dbMaster->OpenRecordset(
            QStringLiteral("Select Code from Control where Tb = ") + dao::quote(m_mod.Query_table), dao::dbOpenSnapshot);
        for (; !control->isEOF(); control->MoveNext()) tableCodes << control->Fields(0).Value().toString().left(2);
    }
    QSet<QString> ids;
    // Uniquekey is always selected first and Formcode second, which matches Fields(0) and
    // Fields(1) below.
    auto rs = m_db->OpenRecordset(QStringLiteral("Select Uniquekey") + (ownCodes ? QStringLiteral(", Formcode") : QString()) +
                                      QStringLiteral(" from ") + m_mod.Query_table,
                                  dao::dbOpenSnapshot);
    for (; !rs->isEOF(); rs->MoveNext()) {
        const QVariant key = rs->Fields(0).Value();
        if (ownCodes)
            ids.insert(entryId(rs->Fields(1).Value(), key));
        else
            for (const QString& code : tableCodes) ids.insert(entryId(code, key));
    }
    return ids;
}

// A bulk delete removes the master-index entries of the records it removed, and only those.
void Updateit::removeOrphanEntries(const QSet<QString>& before) {
    // Nothing is removed without a master database, or when the snapshot taken before the delete
    // was empty or could not be read.
    if (!m_mod.dbMaster || before.isEmpty()) return;
    QSet<QString> gone = before;
    // The ids present before the delete but absent now are the records it removed. For example,
    // before {"CT\t1","CT\t2"} minus now {"CT\t2"} leaves {"CT\t1"}.
    gone.subtract(recordIds());
    dao::Transaction txn;   // one commit for all the entries, however many records went
    for (const QString& id : gone) {
        const QStringList parts = id.split(QLatin1Char('\t'));
        // parts[0] is the form code, and parts[1] goes back to an integer to match Uniquekey.
        m_mod.dbMaster->Execute(QStringLiteral("Delete * from MasterIndex where Formcode = ? and Uniquekey = ?"),
                                {parts[0], parts[1].toLongLong()});
    }
    txn.commit();
}

void Updateit::cmdOK_Click() {
    // Answering No leaves the table and the module flag untouched.
    if (ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNo + ui::vbQuestion, QStringLiteral("Run Confirmation")) !=
        ui::Answer::Yes)
        return;
    // The busy cursor is held for the whole run, including the message boxes below.
    ui::Hourglass busy;
    const QString sql = m_Text1->toPlainText();
    // Only text that begins with "delete" (in any case) after trimming counts as a delete. Every
    // other statement skips the master-index cleanup.
    const bool deleting = sql.trimmed().startsWith(QLatin1String("delete"), Qt::CaseInsensitive);
    QSet<QString> before;
    try {
        // A missing database goes through the same error path as an engine error, so the message
        // and the Data_changed restore happen alike.
        if (!m_db) throw dao::DaoError(dao::errFileNotFound, QStringLiteral("Could not find file '") + m_mod.Query_database + "'.",
                                       QStringLiteral("DAO.Workspace"));
        if (deleting) {
            try {
                // The snapshot has to come before Execute, because the deleted rows cannot be read
                // afterwards.
                before = recordIds();
            } catch (const dao::DaoError&) {
                before.clear();   // a table without record keys has no master-index entries to clean up
            }
        }
        m_db->Execute(sql);
    } catch (const dao::DaoError& e) {
        ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Execution Error"));
        m_mod.Data_changed = m_changedOnce;   // an earlier success still asks the caller to refresh
        return;
    }
    // The -1 records a success in this showing, so a later failed statement writes it back into
    // Data_changed.
    m_changedOnce = -1;
    m_mod.Set_data_changed();
    // The cleanup runs after the statement has already changed the table. If the cleanup fails,
    // its error is shown but the delete stands and "Finished" still follows.
    if (deleting) {
        try {
            removeOrphanEntries(before);
        } catch (const dao::DaoError& e) {
            ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Execution Error"));
        }
    }
    ui::MsgBox(QStringLiteral("Finished"), ui::vbOKOnly, QStringLiteral("Operation Complete"));
}

}  // namespace core
