#pragma once
// CertTyping: what a certificate window does while the user types, over its boxes by objectName.
//   - capitals as keys are typed (each box's key filter, before the character reaches the box);
//   - the leave rules of its date boxes (the user's date format and the sortable companion
//     "User" & field in the grid) and of its person boxes (the person picker Family, kept loaded
//     between uses, prefilled and read back), MCertUK's signatures, and the repaint;
//   - the person buttons (Userbutton): a name handed to Username, or the picker on a person;
//   - MCertUK's By/After and by me/before me labels.
// The function keys need nothing here: the window passes every key release to Send_function_key.
//
// Each rule is one implementation driven by tables of the windows' boxes (typing/*.cpp), looked up
// by the window's name and the box's objectName, so a window's table of boxes says nothing of them.

#include "core/Names.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>

class QEvent;
class QLabel;
class QWidget;

namespace core {
class Family;
}
namespace grid {
class Column;
class Grid;
}  // namespace grid

namespace certs {

class CertWindow;

// A box's text, a single-line or a multi-line box alike.
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);

// The grid column of a free-format date field's sortable companion, "User" & field, found by its
// field; null when the grid has none.
grid::Column* companionColumn(grid::Grid& grid, const QString& field);

// ---- Capitals ----

enum class TypeCase {
    Plain,      // the first letter of an empty box (or one of blanks) with Optcapital
    Surname,    // every letter with Optsurname; otherwise as Plain
    Forename,   // as Plain, and a letter after a blank ending the text with Optcapital
    Always,     // every letter, whatever the options (frmparmar's "BT or PR:" box)
};

// The box arrays with a key handler.
struct KeyArray {
    const char* window;
    const char* array;       // "Text1", "text1", "Witness"
};
// Boxes of those arrays whose case is not Plain.
struct CasedBox {
    const char* window;
    const char* box;
    TypeCase kind;
};
std::span<const KeyArray> keyArrays();
std::span<const CasedBox> casedBoxes();

// The case of a window's box, or nothing when its array has no key handler.
std::optional<TypeCase> typingCase(const QString& window, const QString& box);
// The character that goes into a box holding text when the user types typed. Only the whole text
// counts (its last character for a forename), never the place of the cursor.
QChar typedCharacter(QChar typed, const QString& text, TypeCase kind, const core::NameOptions& options);

// ---- Leaving a box ----

// The arrays whose boxes have a leave handler, and whether it ends with a repaint.
struct LeaveArray {
    const char* window;
    const char* array;
    bool repaint;
    bool onlyRepaint = false;   // BCertUK's and BCertIRE's heading boxes: the repaint alone
};
struct DateBox {
    const char* window;
    const char* box;
};
enum class NamesFrom {
    Pair,              // the window's forename box and surname box
    Split,             // the box left, split into forenames and surname
    ForenameMaiden,    // the box's forenames, its last word the maiden name; the surname box locked
};
enum class WriteBack {
    Pair,              // surname box := Surname, forename box := Forename
    Joined,            // the box := Forename, a blank, Surname
    JoinedMaiden,      // the box := Forename, a blank, Maidenname
};
enum class NotEditing {
    Ends,              // the handler ends at once
    GoesOn,            // the picker is passed over, the next rule runs
    Skips,             // the picker is passed over but the focus still moves
};
struct PersonBox {
    const char* window;
    const char* box;
    NamesFrom from;
    const char* forenameBox;     // Pair: the boxes the names come from and go back to
    const char* surnameBox;
    const char* familyref;
    const char* personalref;
    const char* deceased;        // the parent's flag field, or null
    const char* maidenBox;       // the box that fills the maiden-name box and takes it back, or null
    WriteBack back;
    const char* forenameField;   // fields that also take the picker's names (a full-name box), or null
    const char* surnameField;
    const char* focusTo;         // the box the focus moves to, or null: it stays
    NotEditing notEditing;
};
std::span<const LeaveArray> leaveArrays();
std::span<const DateBox> dateBoxes();
std::span<const PersonBox> personBoxes();
// MCertUK's signature boxes, rewritten as names.
std::span<const DateBox> signatureBoxes();

// ---- Person buttons ----

enum class ButtonDoes { HandOver, Picker };
enum class NameTaken { Selection, Whole };
struct ButtonDef {
    const char* window;
    int index;                   // -1: the window's single button
    const char* box;
    NameTaken taken;
    ButtonDoes does;
    const char* role;            // hand-over: Link_participant; null leaves it empty
    const char* familyref;       // picker (and DCertUK's informant hand-over): the references
    const char* personalref;
    const char* deceased;        // picker: the parent's flag field, or null
    const char* maidenField;     // picker: the mother's maiden-name field, or null
    const char* participant;     // picker: the entry written at once, or null for none
    const char* tag;
    bool links;                  // Setup_Links runs before the name is taken
};
// Per window: how a click starts.
struct ButtonWindow {
    const char* window;
    bool startsEdit;             // an edit is started when none is in progress (MCertSCO, frmparmar)
    bool whileAdding;            // the buttons work on a record being added (frmparmar)
    const char* placeField;      // the entries' place
};
std::span<const ButtonDef> buttonDefs();
std::span<const ButtonWindow> buttonWindows();

// ---- Tips ----

struct TipArray {
    const char* window;
    const char* array;
};
struct TipSkip {
    const char* window;
    const char* box;
};
struct TipPerson {
    const char* window;
    const char* box;
    const char* forename;        // null: a tip of one name field
    const char* name;            // the surname, or the one name field
    const char* familyref;
    const char* personalref;
    const char* deceased;        // null: no mark
};
std::span<const TipArray> tipArrays();
std::span<const TipSkip> tipSkips();
std::span<const TipPerson> tipPersons();

// ---- The window's typing ----

class CertTyping : public QObject {
    Q_OBJECT
public:
    explicit CertTyping(CertWindow& window);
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
    void leave(QWidget* box);                 // queued once the focus has settled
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

    CertWindow& m_window;
    QPointer<core::Family> m_picker;
    int m_running = 0;                        // a leave rule or a button is running
    bool m_typing = false;                    // a replaced key is being delivered
};

}  // namespace certs
