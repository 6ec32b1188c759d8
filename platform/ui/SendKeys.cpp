/*
 * parse turns the notation into a list of strokes, each with a key code, its text and modifiers. A
 * modifier waits in pending until the next character, group or braced name takes it, and a group
 * in parentheses is parsed by a recursive call. The whole text is parsed before anything is sent,
 * so invalid notation sends no key at all. SendKeys then sends a press and a release for each
 * stroke.
 */
#include "ui/SendKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace ui {

namespace {

struct Stroke {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

struct Named {
    const char* name;
    int key;
};

constexpr Named kNamed[] = {
    {"ENTER", Qt::Key_Return}, {"TAB", Qt::Key_Tab},       {"BS", Qt::Key_Backspace},   {"BKSP", Qt::Key_Backspace},
    {"BACKSPACE", Qt::Key_Backspace}, {"DEL", Qt::Key_Delete}, {"DELETE", Qt::Key_Delete}, {"ESC", Qt::Key_Escape},
    {"HOME", Qt::Key_Home},    {"END", Qt::Key_End},       {"LEFT", Qt::Key_Left},      {"RIGHT", Qt::Key_Right},
    {"UP", Qt::Key_Up},        {"DOWN", Qt::Key_Down},     {"INSERT", Qt::Key_Insert},  {"INS", Qt::Key_Insert},
    {"PGUP", Qt::Key_PageUp},  {"PGDN", Qt::Key_PageDown}, {"HELP", Qt::Key_Help},
};

Stroke charStroke(QChar c, Qt::KeyboardModifiers mods) {
    Stroke s;
    s.modifiers = mods;
    s.text = QString(c);
    QChar up = c.toUpper();
    // 'a' gives Key_A with text "a", Shift makes the text "A", and Ctrl or Alt empty the text.
    // Other characters use their own code.
    s.key = (up >= 'A' && up <= 'Z') || (c >= '0' && c <= '9') ? up.unicode() : c.unicode();
    if (c == '\n' || c == '\r') {
        s.key = Qt::Key_Return;
        s.text = QStringLiteral("\r");
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) s.text.clear();
    else if (mods & Qt::ShiftModifier) s.text = s.text.toUpper();
    return s;
}

// Parses {...}: a named key, a character, optionally with a repeat count.
bool parseBrace(const QString& inner, Qt::KeyboardModifiers mods, std::vector<Stroke>& out) {
    QString name = inner;
    int count = 1;
    // The count follows the last space: "x 5" gives name "x" and count 5. "{ }" has its space at
    // 0, so it is the space character. A count of 0 is valid and adds nothing.
    int space = inner.lastIndexOf(' ');
    if (space > 0) {
        bool ok = false;
        count = inner.mid(space + 1).toInt(&ok);
        if (!ok || count < 0) return false;
        name = inner.left(space);
    }
    Stroke s;
    if (name.size() == 1) {
        s = charStroke(name[0], mods);
    } else {
        const QString upper = name.toUpper();
        bool found = false;
        for (const Named& n : kNamed) {
            if (upper == QLatin1String(n.name)) {
                s.key = n.key;
                found = true;
                break;
            }
        }
        // "F12" gives Key_F1 + 11. A lone "F" or "F17" matches nothing, and the brace is invalid.
        if (!found && upper.startsWith('F')) {
            bool ok = false;
            int f = upper.mid(1).toInt(&ok);
            if (ok && f >= 1 && f <= 16) {
                s.key = Qt::Key_F1 + f - 1;
                found = true;
            }
        }
        if (!found) return false;
        // Named keys carry no text except Return and Tab, which type "\r" and "\t".
        if (s.key == Qt::Key_Return) s.text = QStringLiteral("\r");
        if (s.key == Qt::Key_Tab) s.text = QStringLiteral("\t");
        s.modifiers = mods;
    }
    for (int i = 0; i < count; ++i) out.push_back(s);
    return true;
}

bool parse(const QString& keys, std::vector<Stroke>& out) {
    Qt::KeyboardModifiers pending;
    for (int i = 0; i < keys.size(); ++i) {
        QChar c = keys[i];
        if (c == '+' || c == '^' || c == '%') {
            pending |= c == '+' ? Qt::ShiftModifier : c == '^' ? Qt::ControlModifier : Qt::AltModifier;
            continue;
        }
        if (c == '(') {
            // The first ')' ends the group, so a group inside a group leaves the notation invalid.
            int close = keys.indexOf(')', i + 1);
            if (close < 0) return false;
            std::vector<Stroke> group;
            if (!parse(keys.mid(i + 1, close - i - 1), group)) return false;
            for (Stroke& s : group) {
                s.modifiers |= pending;
                // Ctrl or Alt on a group clears each stroke's text, as charStroke does for a
                // single key.
                if (pending & (Qt::ControlModifier | Qt::AltModifier)) s.text.clear();
                out.push_back(s);
            }
            pending = {};
            i = close;
            continue;
        }
        if (c == ')' || c == '}') return false;
        if (c == '{') {
            // "{}}" and "{{}" name the braces themselves.
            int close = keys.indexOf('}', i + 2);
            if (close < 0) return false;
            if (!parseBrace(keys.mid(i + 1, close - i - 1), pending, out)) return false;
            pending = {};
            i = close;
            continue;
        }
        if (c == '~') {
            Stroke s;
            s.key = Qt::Key_Return;
            s.text = QStringLiteral("\r");
            s.modifiers = pending;
            out.push_back(s);
        } else {
            out.push_back(charStroke(c, pending));
        }
        pending = {};
    }
    // A modifier with no key after it, as in "abc+", makes the whole notation invalid.
    return pending == Qt::KeyboardModifiers{};
}

}  // namespace

bool SendKeys(const QString& keys, QWidget* target) {
    std::vector<Stroke> strokes;
    if (!parse(keys, strokes)) return false;
    if (!target) target = QApplication::focusWidget();
    // With no target and no focused widget, valid notation returns true with nothing sent.
    if (!target) return true;
    for (const Stroke& s : strokes) {
        QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
        // sendEvent delivers at once, so each key is handled before the next is sent.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
        QApplication::sendEvent(target, &release);
    }
    return true;
}

}  // namespace ui
