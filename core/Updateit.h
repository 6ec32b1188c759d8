#pragma once
// Updateit: the modal dialog in which the user writes and runs one UPDATE or DELETE statement on
// the table of the calling record window. It sets the module's Data_changed once any statement has
// changed the table, so the caller refreshes and re-indexes.

#include <QDialog>
#include <QString>

#include <memory>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace dao {
class Database;
}

namespace core {

class TallosMod;

class Updateit : public QDialog {
    Q_OBJECT
public:
    // Opens Query_database of the module on Query_table (the caller sets both first).
    explicit Updateit(TallosMod& mod, QWidget* parent = nullptr);
    ~Updateit() override;

    QPlainTextEdit* Text1() const { return m_Text1; }

    void Form_Activate();
    void Database_setup();
    void Build_lists();
    void SSTab1_Click(int tab);
    void cmdClear_Click();
    void cmdOK_Click();       // Run

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void removeOrphanEntries(const QSet<QString>& before);
    QSet<QString> recordIds();

    TallosMod& m_mod;
    std::unique_ptr<dao::Database> m_db;
    int m_changedOnce = 0;    // -1 once a statement of this showing succeeded

    QTabWidget* m_SSTab1 = nullptr;
    QListWidget* m_Updatekeyword = nullptr;
    QListWidget* m_Updatefields = nullptr;
    QListWidget* m_Updaterelation = nullptr;
    QListWidget* m_Deletekeyword = nullptr;
    QListWidget* m_Deletefields = nullptr;
    QListWidget* m_Deleterelation = nullptr;
    QPlainTextEdit* m_Text1 = nullptr;
    QPushButton* m_cmdQuit = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

}  // namespace core
