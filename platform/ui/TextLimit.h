#pragma once
// How long a text may be, in characters as the database engine counts them: code points. A
// character outside the Basic Multilingual Plane (an emoji, a rare ideograph) is one character,
// though a QString holds it as two UTF-16 units; Qt's own limits (QLineEdit::setMaxLength,
// QString::left) count units, so a text the engine took whole would be cut, and cut through the
// middle of such a character.

#include <QString>
#include <QStringView>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {

// The characters the text holds.
qsizetype characterCount(QStringView text);
// The first n characters of the text, never half of one.
QString leftCharacters(const QString& text, qsizetype n);

// Limits what the user types, pastes or drops into the box to n characters. Text the program puts
// into the box (a record shown, setText, setPlainText) is never cut, and an edit that leaves the
// text no longer than it was is taken even where the text is over the limit, so that it can be
// shortened. A line edit keeps a validator it already has: its answer comes first.
void setCharacterLimit(QLineEdit* box, int n);
void setCharacterLimit(QPlainTextEdit* box, int n);
// The limit set on the box; 0 when none was.
int characterLimit(const QWidget* box);

}  // namespace ui
