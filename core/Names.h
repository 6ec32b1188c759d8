#pragma once
// Splitting and capitalising names, and the small text helpers the record windows share.
//
// A full name is forenames and surname together: the forenames are the words before the last
// blank and the surname is the word after it; a name of one word is a forename with no surname.
// The case rules follow the settings row's Optcapital and Optsurname, which the caller passes in.
// These link no window: the record rules use them (NameBoxes.h has the ones that show a box).

#include <QString>
#include <QVariant>

namespace core {

class cby;

// The case options of the settings row.
struct NameOptions {
    bool Optcapital = false;   // first letter of each word in capitals
    bool Optsurname = false;   // surnames all in capitals
};

// The surname of a full name in the surname case; empty for a name of one word. The caller's name
// is rewritten trimmed, or as a single blank when it holds no blank, so callers pass a copy.
QString Surname_of(QString& name, const NameOptions& options);

// The forenames of a full name (the whole name when it is one word), capitalised by
// Capitalise_words. The caller's name is rewritten trimmed.
QString Forenames_of(QString& name, const NameOptions& options);

// The surname trimmed, its first letter and the letter after a hyphen or after the apostrophe of a
// one-letter prefix in capitals with Optcapital (O'Brien, Smith-Jones), all capitals with Optsurname.
QString Format_surname(const QString& surname, const NameOptions& options);

// With Optcapital: the text with the letter after every blank, every hyphen and the apostrophe of a
// one-letter prefix in capitals, trimmed; its first letter is left as typed. Without Optcapital the text comes back as it is, blanks included.
QString Capitalise_words(const QString& text, const NameOptions& options);

// With Optcapital, the first letter of the text is made a capital, in the caller's variable too.
QString Capitalise_first(QString& text, const NameOptions& options);

// The date of a text of exactly three words (counted by the date class) that reads as a date, or
// Null. It fills the shadow date column of a free-format date field.
QVariant Full_date_value(const QString& text, cby& dates);

// The part of an IGI record's combined relatives text ("Thomas/Ann") for a role: for a marriage
// (type letter "M") the spouse is the part before the "/"; otherwise the father is that part and
// the mother the part after it. Other roles give an empty text. The caller's text is rewritten
// trimmed.
QString IGI_relative(QString& relatives, const QString& role, const QString& typeLetter);

}  // namespace core
