#pragma once
// CertTyping: what a certificate window does while the user types, over its boxes by objectName.
//   - capitals as keys are typed (each box's key filter, before the character reaches the box);
//   - the leave rules of its date boxes (the user's date format and the sortable companion
//     "User" & field in the grid) and of its person boxes (the person picker Family, kept loaded
//     between uses, prefilled and read back), MCertUK's signatures, and the repaint;
//   - the person buttons (Userbutton): a name handed to Username, or the picker on a person;
//   - MCertUK's By/After and by me/before me labels.
//   - the function keys: F1 to F12 released in a box type their texts into it (Send_function_key).
//
// Each rule is one implementation driven by the rows of the form's table (CertTable::typing,
// TypingRows.h), by the box's objectName.

#include "core/Names.h"
#include "records/certificates/TypingRows.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class QEvent;
class QLabel;
class QWidget;

namespace core {
class Family;
class TallosMod;
class cby;
}  // namespace core
namespace datactl {
class DataControl;
}
namespace grid {
class Column;
class Grid;
}  // namespace grid
namespace records {
struct SourceTypeInfo;
namespace rules {
class NamedFields;
}
}  // namespace records

namespace certs {

struct CertTable;

// The window the typing works in, as far as the typing asks: CertWindow answers it, so the typing
// needs nothing else of the window.
class TypingWindow {
public:
    virtual QWidget* typingWidget() = 0;    // the window itself: the picker's parent, shown or not
    virtual const CertTable& table() const = 0;
    virtual QWidget* box(const QString& objectName) const = 0;
    virtual QLabel* label(const QString& objectName) const = 0;
    virtual records::rules::NamedFields& fields() const = 0;
    virtual core::cby& Alldates() const = 0;
    virtual core::TallosMod& mod() const = 0;
    virtual datactl::DataControl* Data1() const = 0;
    virtual grid::Grid* Grid() const = 0;
    virtual const records::SourceTypeInfo& SourceTypeInfo() const = 0;
    virtual void Form_Paint() = 0;
    virtual void Setup_Links() = 0;
    // Counts the records typed into: a save, New, Undo, Delete or a move starts the next one.
    virtual quint64 recordTurn() const = 0;

protected:
    ~TypingWindow() = default;
};

// A box's text, a single-line or a multi-line box alike.
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);

// The grid column of a free-format date field's sortable companion, "User" & field, found by its
// field; null when the grid has none.
grid::Column* companionColumn(grid::Grid& grid, const QString& field);

// ---- Capitals ----

// The case of a box of the table's form, or nothing when its array has no key handler.
std::optional<TypeCase> typingCase(const CertTable& table, const QString& box);
// The character that goes into a box holding text when the user types typed. Only the whole text
// counts (its last character for a forename), never the place of the cursor.
QChar typedCharacter(QChar typed, const QString& text, TypeCase kind, const core::NameOptions& options);

// ---- The window's typing ----

class CertTyping : public QObject {
    Q_OBJECT
public:
    explicit CertTyping(TypingWindow& window);
    ~CertTyping() override;

    // The leave rule of a box, run at once (the focus events queue it).
    void LostFocus(QWidget* box);
    void Userbutton_Click(int index);
    void LabByorAfter_Click();
    void labbyorbeforeme_Click();
    // The picker, loaded at its first use and kept.
    core::Family& picker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QWidget* box, QEvent* event);
    void leaveLater(const QPointer<QWidget>& box);   // leave() once the focus has settled and the button is up
    void leave(QWidget* box);
    // True while the box still belongs to the record shown: no save, New, Undo, Delete or move came
    // since it was entered or last typed in.
    bool sameRecord(const QWidget* box) const;
    void dateRule(QWidget* box, const QString& field);
    bool personRule(QWidget* box, const PersonBox& p);   // false: the handler ends
    void cycleLabel(const char* objectName, const QString& empty, const QString& second);
    bool editing() const;
    bool adding() const;
    void startEdit();
    // A box's text written: a bound box through its field (every box of the field shows it and
    // Data1 writes it), an unbound one as it is.
    void setBox(QWidget* box, const QString& text);
    QWidget* named(const char* objectName) const;
    static bool isTrue(const QVariant& value);

    TypingWindow& m_window;
    QPointer<core::Family> m_picker;
    QHash<const QWidget*, quint64> m_boxTurns;   // the window's record turn as each box was entered or typed in
    // A box whose focus went to a window around it (a click on the window's frame or menu bar), and
    // that window: the focus handed straight back to the box is no new entry into it.
    QPointer<QWidget> m_parkedBox, m_parkedIn;
    int m_running = 0;                        // a leave rule or a button is running
    bool m_typing = false;                    // a replaced key is being delivered
};

}  // namespace certs
