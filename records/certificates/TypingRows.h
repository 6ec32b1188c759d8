#pragma once
// What a certificate form does while the user types, as rows of its table (CertTable::typing),
// by the boxes' objectNames: the arrays with a key handler and the boxes whose capitals differ, the
// arrays with a leave rule with their date, person and signature boxes, the person buttons, and
// the tips. CertTyping runs them.

#include <vector>

namespace certs {

// ---- Capitals ----

enum class TypeCase {
    Plain,      // the first letter of an empty box (or one of blanks) with Optcapital
    Surname,    // every letter with Optsurname; otherwise as Plain
    Forename,   // as Plain, and a letter after a blank ending the text with Optcapital
    Always,     // every letter, whatever the options (frmparmar's "BT or PR:" box)
};

// The box arrays with a key handler.
struct KeyArray {
    const char* array;       // "Text1", "text1", "Witness"
};
// Boxes of those arrays whose case is not Plain.
struct CasedBox {
    const char* box;
    TypeCase kind;
};

// ---- Leaving a box ----

// The arrays whose boxes have a leave handler, and whether it ends with a repaint.
struct LeaveArray {
    const char* array;
    bool repaint;
    bool onlyRepaint = false;   // BCertUK's and BCertIRE's heading boxes: the repaint alone
};
struct DateBox {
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

// ---- Person buttons ----

enum class ButtonDoes { HandOver, Picker };
enum class NameTaken { Selection, Whole };
struct ButtonDef {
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
    bool startsEdit = false;     // an edit is started when none is in progress (MCertSCO, frmparmar)
    bool whileAdding = false;    // the buttons work on a record being added (frmparmar)
    const char* placeField = ""; // the entries' place
};

// ---- Tips ----

struct TipArray {
    const char* array;
};
struct TipSkip {
    const char* box;
};
struct TipPerson {
    const char* box;
    const char* forename;        // null: a tip of one name field
    const char* name;            // the surname, or the one name field
    const char* familyref;
    const char* personalref;
    const char* deceased;        // null: no mark
};

struct Typing {
    std::vector<KeyArray> keyArrays;
    std::vector<CasedBox> casedBoxes;
    std::vector<LeaveArray> leaveArrays;
    std::vector<DateBox> dateBoxes;
    std::vector<PersonBox> personBoxes;
    std::vector<DateBox> signatureBoxes;     // MCertUK's signature boxes, rewritten as names
    std::vector<ButtonDef> buttons;
    ButtonWindow buttonWindow;
    std::vector<TipArray> tipArrays;
    std::vector<TipSkip> tipSkips;           // boxes that keep their designed tip ("Time of Event")
    std::vector<TipPerson> tipPersons;
};

}  // namespace certs
