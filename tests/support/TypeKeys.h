#pragma once
// Typing into a box as a user does, key by key: the keys go through the window's key handlers (its
// capitals) and the box marks itself changed as it does for the user. Typing goes in where the
// box's cursor stands, after whatever the box already holds, so a box that should be empty and is
// not shows it in what it ends up holding. To type over a text, it is first selected with the keys
// a user presses (to its end, then Shift to its start) and deleted.
// The focus is not moved, so no box is left on the way and no leave rule runs.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace test {

// Types the text into the box where its cursor stands; a line end is the Return key.
inline void typeKeys(QWidget* box, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines.at(i));
    }
}

// Selects what the box holds with the keys and deletes it: End then Shift+Home in a line box,
// Ctrl+End then Ctrl+Shift+Home in a box of several lines.
inline void eraseKeys(QWidget* box) {
    if (qobject_cast<QPlainTextEdit*>(box)) {
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    }
    QTest::keyClick(box, Qt::Key_Delete);
}

// Deletes what the box holds with the keys and types the text in its place.
inline void typeOver(QWidget* box, const QString& text) {
    eraseKeys(box);
    typeKeys(box, text);
}

}  // namespace test
