#pragma once
// Wintext: the modal editor of one memo column of the current record of a record window. It reads
// the column from the owning window's current row, lets the user edit it as plain text, and on Done
// writes it back with the record's note flag and marks the row changed, so the owning window saves
// it by its own rules. It never writes the database itself.
//
// The owning window hands its current row as a NoteRow and fills the module's link context (form
// code, Memo_subtype, caption stem, record key) before it shows the editor.

#include <QDialog>
#include <QString>

#include <functional>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace core {

class TallosMod;

// The current row of the owning window's grid, as the note editor reads and writes it.
class NoteRow {
public:
    virtual ~NoteRow() = default;
    // The column's text as the grid shows it; throws dao::DaoError when the layout lacks the column.
    virtual QString text(const QString& field) = 0;
    // Throws dao::DaoError when the layout lacks the column or the grid refuses the text.
    virtual void setText(const QString& field, const QString& text) = 0;
    // Marks the row changed, so that the owner saves it on its usual path.
    virtual void markChanged() = 0;
};

// Which column of the owner a note editor works on, and what it writes beside it.
struct NoteColumn {
    QString column;         // the memo column edited
    QString flag;           // the flag column written ("X" or a blank), empty for none
    QString captionSuffix;  // after the caption stem
};
// By form code (the certificate windows edit their Notes) and, for the general record window, by
// the letter of Memo_subtype.
NoteColumn noteColumnFor(const QString& formcode, const QString& memoSubtype);

class Wintext : public QDialog {
    Q_OBJECT
public:
    Wintext(TallosMod& mod, NoteRow& owner, QWidget* parent = nullptr);
    ~Wintext() override;

    QPlainTextEdit* Note() const { return m_Note; }
    int Edited = 0;              // -1 once the note was typed in, cleared or named

    void Form_Load();
    void cmdDone_Click();
    void cmdUndo_Click();
    void cmdClear_Click();
    void cmdName_Click();        // Name to Index
    void cmdShow_Click();        // Show Names

    // Name to Index and Show Names open Username and Indexnames modally, with the link context set;
    // tests put their own in.
    std::function<void(QWidget* parent)> showUsername;
    std::function<void(QWidget* parent)> showIndexnames;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;      // Esc and the close box are Done

private:
    void buildControls();
    void Form_Resize();
    bool capitalFirst() const;

    TallosMod& m_mod;
    NoteRow& m_owner;
    NoteColumn m_column;
    QString m_loaded;            // the text as the editor opened, for Undo
    bool m_done = false;
    int m_frameWidth = 0;        // twips

    QPlainTextEdit* m_Note = nullptr;
    QFrame* m_Frame1 = nullptr;
    QPushButton* m_cmdUndo = nullptr;
    QPushButton* m_cmdClear = nullptr;
    QPushButton* m_cmdName = nullptr;
    QPushButton* m_cmdShow = nullptr;
    QPushButton* m_cmdDone = nullptr;
};

}  // namespace core
