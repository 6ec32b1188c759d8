#pragma once
// Typing into a box as a user does, key by key: the keys go through the window's key handlers (its
// capitals) and the box marks itself changed as it does for the user. What the box held is
// selected first, as a user selects it before typing over it; an empty text deletes it.
// The focus is not moved, so no box is left on the way and no leave rule runs.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace test {

// Types the text into the box; a line end is the Return key.
inline void typeKeys(QWidget* box, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines.at(i));
    }
}

// Selects what the box holds and types the text over it.
inline void typeOver(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else typeKeys(box, text);
}

}  // namespace test
