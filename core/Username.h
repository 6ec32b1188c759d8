#pragma once
// Username: adds a name picked out of a record's free text to the master index as an entry made by
// hand (tag "Username"), or deletes such an entry. It works on the link context of the module:
// the caller sets Link_name (the selected text) and the record's Link_* values, shows the dialog
// modally and destroys it afterwards. Quit, Add and Delete end the dialog and hand the family and
// personal references back in Link_familyref and Link_personalref.

#include "core/Names.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;

namespace core {

class TallosMod;
class cby;

class Username : public QDialog {
    Q_OBJECT
public:
    explicit Username(TallosMod& mod, QWidget* parent = nullptr);
    ~Username() override;

    QLineEdit* box(const QString& name) const;   // Family, Personal, Forename, Surname, ...

    // The lookup of the name on this record; fills the boxes and enables Delete when found.
    void Master_Index();

    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdQuit_Click();
    void cmdPersonal_Click();        // the "..." button: the list of personal references

    // The tag of the entries this dialog makes.
    static const QString kTag;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;          // Esc and the close box are Quit
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void Form_Load();
    QString keyCriteria() const;     // " and Uniquekey = <key> and Tag = 'Username'"

    TallosMod& m_mod;
    std::unique_ptr<cby> m_dates;
    NameOptions m_options;
    int m_firstPaint = -1;           // -1: the next paint is the first

    QLineEdit* m_Family = nullptr;
    QLineEdit* m_Personal = nullptr;
    QLineEdit* m_Forename = nullptr;
    QLineEdit* m_Surname = nullptr;
    QLineEdit* m_Maidenname = nullptr;
    QLineEdit* m_Participant = nullptr;
    QLineEdit* m_Year = nullptr;
    QLineEdit* m_Relative = nullptr;
    QLineEdit* m_Age = nullptr;
    QPushButton* m_cmdPersonal = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdQuit = nullptr;
};

}  // namespace core
