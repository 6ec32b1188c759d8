#pragma once
// Selectit: the modal dialog in which the user writes the selection of a record window or of the
// master index window (the text after "Select * from <table> " in the window's data source), and
// keeps saved selections as saved queries of the window's database. It runs no query itself.

#include <QDialog>
#include <QString>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace dao {
class Database;
}

namespace core {

class TallosMod;

class Selectit : public QDialog {
    Q_OBJECT
public:
    // Opens Query_database of the module on Query_table (the caller sets both first).
    explicit Selectit(TallosMod& mod, QWidget* parent = nullptr);
    ~Selectit() override;

    QString Selectrange;          // set by Run to the SQL box's text
    int Select_cancel = -1;       // -1 after Quit, 0 after Run

    QPlainTextEdit* Text1() const { return m_Text1; }

    // True when a saved query's SQL selects from this table: "from <table>" as whole words.
    static bool selectsFromTable(const QString& sql, const QString& table);
    // The selection part of a saved query's SQL: everything after "from <table> ", trimmed.
    static QString selectionPart(const QString& sql, const QString& table);

    void Database_setup();
    void Build_list1();
    void Build_querylist();

    void Keyword_Click(QListWidgetItem* item);
    void List1_Click(QListWidgetItem* item);
    void List2_Click(QListWidgetItem* item);
    void ListQueries_Click(QListWidgetItem* item);
    void cmdClear_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdRun_Click();
    void cmdQuit_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;   // Esc and the close box are Quit

private:
    void buildControls();
    void connectEvents();
    void append(const QString& text, bool separate);
    void loadQuery(const QString& name);

    TallosMod& m_mod;
    std::unique_ptr<dao::Database> m_db;
    QString m_table;
    QString m_current;            // the saved query chosen last

    QListWidget* m_Keyword = nullptr;
    QListWidget* m_List1 = nullptr;
    QListWidget* m_List2 = nullptr;
    QListWidget* m_ListQueries = nullptr;
    QPlainTextEdit* m_Text1 = nullptr;
    QPushButton* m_cmdQuit = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdRun = nullptr;
};

// Adds a text to the end of a selection or statement box: a blank first when `separate` and the
// box does not already end with one. The caret goes to the end and the box gets the focus.
void appendToSqlBox(QPlainTextEdit* box, const QString& text, bool separate);

// Fills a list with one item per field of a table, in field order: a blank and the name for a Text
// or Memo field, "*" and the name for any other type, leaving out the fields named in `omit`.
void fillFieldList(QListWidget* list, dao::Database& db, const QString& table, const QStringList& omit);

}  // namespace core
