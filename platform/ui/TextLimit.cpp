#include "ui/TextLimit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

// The units of the character that starts at i: two for a surrogate pair, else one.
qsizetype unitsAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The limit of a line edit: an edit that would take the text past it, and past what the text held
// before, is refused and the box keeps what it had. The box's undo history tells the program's text
// from the user's edits: setText empties it before the new text is validated, an edit adds to it.
class LineLimit : public QValidator {
public:
    LineLimit(QLineEdit* box, int limit, QValidator* earlier)
        : QValidator(box), m_box(box), m_limit(limit), m_held(characterCount(box->text())), m_earlier(earlier) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_held = characterCount(text); });
    }

    State validate(QString& input, int& pos) const override {
        const State state = m_earlier ? m_earlier->validate(input, pos) : Acceptable;
        if (state == Invalid || m_limit <= 0 || !m_box->isUndoAvailable()) return state;
        const qsizetype n = characterCount(input);
        return n <= m_limit || n <= m_held ? state : Invalid;
    }
    void fixup(QString& input) const override {
        if (m_earlier) m_earlier->fixup(input);
    }

    QLineEdit* m_box;
    int m_limit;
    qsizetype m_held;   // the characters of the text the box holds, before the edit being validated
    QPointer<QValidator> m_earlier;
};

// The limit of a multi-line box. A key or an input method's text that would take the box past it,
// and past what it holds, is refused before it goes in, so the box does not change; what a paste
// or a drop took in beyond it is taken out again where it went in. The document's undo history
// tells the program's text (setPlainText empties it) from the user's edits.
class PlainLimit : public QObject {
public:
    explicit PlainLimit(QPlainTextEdit* box) : QObject(box), m_box(box), m_held(characterCount(box->toPlainText())) {
        connect(box, &QPlainTextEdit::textChanged, this, [this] { follow(); });
        box->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        QString typed;
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Text that goes in: a character, a line end; not a key that moves or deletes.
            if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0).isSurrogate() || text == QLatin1String("\r"))) typed = text;
        } else if (event->type() == QEvent::InputMethod) {
            typed = static_cast<QInputMethodEvent*>(event)->commitString();
        }
        if (typed.isEmpty() || m_limit <= 0 || m_box->isReadOnly()) return false;
        const qsizetype now = characterCount(m_box->toPlainText());
        const qsizetype after = now - characterCount(m_box->textCursor().selectedText()) + characterCount(typed);
        if (after <= m_limit || after <= now) return false;
        event->accept();
        return true;
    }

    void follow() {
        if (m_cutting) return;
        const QString text = m_box->toPlainText();
        const qsizetype n = characterCount(text);
        const qsizetype allowed = std::max<qsizetype>(m_limit, m_held);
        if (m_limit <= 0 || n <= allowed || !m_box->document()->isUndoAvailable()) {
            m_held = n;
            return;
        }
        // The edit's text ends at the cursor (or the selection a drop leaves): its last characters go.
        QTextCursor cursor = m_box->textCursor();
        const int end = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position();
        int start = end;
        for (qsizetype k = n - allowed; k > 0 && start > 0; --k)
            start -= start >= 2 && text[start - 1].isLowSurrogate() && text[start - 2].isHighSurrogate() ? 2 : 1;
        m_cutting = true;
        const auto cut = qScopeGuard([this] { m_cutting = false; });
        // The box says once that its text changed: with this cut already made.
        const QSignalBlocker blocker(m_box);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_box->setTextCursor(cursor);
        m_held = characterCount(m_box->toPlainText());
    }

    QPlainTextEdit* m_box;
    int m_limit = 0;
    qsizetype m_held;
    bool m_cutting = false;
};

PlainLimit* plainLimitOf(const QPlainTextEdit* box) {
    for (QObject* child : box->children())
        if (auto* limit = dynamic_cast<PlainLimit*>(child)) return limit;
    return nullptr;
}

}  // namespace

qsizetype characterCount(QStringView text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i)) ++n;
    return n;
}

QString leftCharacters(const QString& text, qsizetype n) {
    qsizetype i = 0;
    for (qsizetype k = 0; k < n && i < text.size(); ++k) i += unitsAt(text, i);
    return text.left(i);
}

void setCharacterLimit(QLineEdit* box, int n) {
    if (!box) return;
    if (auto* limit = dynamic_cast<LineLimit*>(const_cast<QValidator*>(box->validator()))) {
        limit->m_limit = n;
        return;
    }
    // The box's own limit counts units and cuts what the program sets: it is lifted.
    box->setMaxLength(32767);
    box->setValidator(new LineLimit(box, n, const_cast<QValidator*>(box->validator())));
}

void setCharacterLimit(QPlainTextEdit* box, int n) {
    if (!box) return;
    PlainLimit* limit = plainLimitOf(box);
    if (!limit) limit = new PlainLimit(box);
    limit->m_limit = n;
}

int characterLimit(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) {
        if (auto* limit = dynamic_cast<const LineLimit*>(line->validator())) return std::max(limit->m_limit, 0);
        return 0;
    }
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        if (const PlainLimit* limit = plainLimitOf(plain)) return std::max(limit->m_limit, 0);
    return 0;
}

}  // namespace ui
