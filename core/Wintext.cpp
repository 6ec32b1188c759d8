// Wintext: the note editor.

#include "core/Wintext.h"

#include "core/Indexnames.h"
#include "core/Messages.h"
#include "core/RecordTypes.h"
#include "core/TallosMod.h"
#include "core/Username.h"
#include "core/WindowHelpers.h"
#include "dao/DaoError.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace core {

namespace {

// All sizes are in twips, converted through the ui helpers; Form_Resize keeps the window at least
// kMinimumWidth wide.
constexpr int kMinimumWidth = 6135;   // twips
constexpr int kFrameWidth = 5900;      // at least; wider where the captions need it
constexpr int kFrameHeight = 600;

int twips(int pixels) { return ui::pixelsToTwips(pixels); }
int pixels(int twips) { return ui::twipsToPixels(twips); }

}  // namespace

// A record type with its own notes column always edits Notes with Flag. Otherwise the first letter
// of Memo_subtype picks the column, and an empty or unknown letter falls back to Notes. Only Notes
// and Thewill have a flag column, and "M" has no caption suffix, so its title is the caption stem
// alone.
NoteColumn noteColumnFor(const QString& formcode, const QString& memoSubtype) {
    const NoteColumn notes{QStringLiteral("Notes"), QStringLiteral("Flag"), QStringLiteral(" Notes")};
    // A form of its own keeps the record's notes in its Notes column.
    if (const RecordType* type = recordTypeOf(formcode); type && type->notesColumn) return notes;
    const QString letter = memoSubtype.left(1);
    if (letter == QLatin1String("A")) return {QStringLiteral("Additionalinfo"), {}, QStringLiteral(" Additional Information")};
    if (letter == QLatin1String("W")) return {QStringLiteral("Thewill"), QStringLiteral("Willflag"), QStringLiteral(" Will Details")};
    if (letter == QLatin1String("D")) return {QStringLiteral("Documenttext"), {}, QStringLiteral(" Document text")};
    if (letter == QLatin1String("I")) return {QStringLiteral("Indenture"), {}, QStringLiteral(" Indenture")};
    if (letter == QLatin1String("M")) return {QStringLiteral("Inscription"), {}, {}};
    if (letter == QLatin1String("L")) return {QStringLiteral("Licence"), {}, QStringLiteral(" Licence")};
    if (letter == QLatin1String("X")) return {QStringLiteral("Newspaperentry"), {}, QStringLiteral(" Newspaper entry")};
    if (letter == QLatin1String("Z")) return {QStringLiteral("Publicationtext"), {}, QStringLiteral(" Publication text")};
    return notes;
}

Wintext::Wintext(TallosMod& mod, NoteRow& owner, QWidget* parent) : QDialog(parent), m_mod(mod), m_owner(owner) {
    // The buttons must exist before they are connected, and Form_Load runs last because it fills
    // m_Note.
    buildControls();
    connect(m_cmdUndo, &QPushButton::clicked, this, &Wintext::cmdUndo_Click);
    connect(m_cmdClear, &QPushButton::clicked, this, &Wintext::cmdClear_Click);
    connect(m_cmdName, &QPushButton::clicked, this, &Wintext::cmdName_Click);
    connect(m_cmdShow, &QPushButton::clicked, this, &Wintext::cmdShow_Click);
    connect(m_cmdDone, &QPushButton::clicked, this, &Wintext::cmdDone_Click);
    // These default hooks open each dialog modally on this editor; code that owns the editor may
    // replace them.
    showUsername = [this](QWidget* owner) {
        Username dialog(m_mod, owner);
        dialog.exec();
    };
    showIndexnames = [this](QWidget* owner) {
        Indexnames dialog(m_mod, owner);
        dialog.exec();
    };
    Form_Load();
}

Wintext::~Wintext() = default;

void Wintext::buildControls() {
    setObjectName(QStringLiteral("Wintext"));
    setModal(true);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setSizeGripEnabled(true);
    resize(pixels(8000), pixels(5600));

    // The filter sends the note's key events through eventFilter before the editor sees them.
    m_Note = ui::make<QPlainTextEdit>(this, QStringLiteral("Note"), {0, 0, 7960, 4300});
    m_Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_Note->installEventFilter(this);

    m_Frame1 = ui::make<QFrame>(this, QStringLiteral("Frame1"), {0, 0, kFrameWidth, kFrameHeight});
    // The buttons stand in a row, each at least as wide as its caption needs.
    int left = 60;
    // Each button starts at left and is widened to its size hint when the caption needs more; left
    // then moves past it by its width in twips plus a 90-twip gap.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = ui::make<QPushButton>(m_Frame1, QString::fromLatin1(name), {left, 120, 1080, 400}, QString::fromLatin1(caption));
        b->setAutoDefault(false);
        b->resize(qMax(b->width(), b->sizeHint().width()), b->height());
        left += twips(b->width()) + 90;
        return b;
    };
    m_cmdUndo = button("cmdUndo", "&Undo");
    m_cmdClear = button("cmdClear", "&Clear");
    m_cmdName = button("cmdName", "Name to &Index");
    m_cmdShow = button("cmdShow", "Show &Names");
    m_cmdDone = button("cmdDone", "&Done");
    // With five buttons 1080 twips wide, left ends at 60 + 5 * 1170 = 5910, so the frame is 5910
    // twips wide rather than 5900.
    m_frameWidth = qMax(kFrameWidth, left);
}

void Wintext::Form_Load() {
    // Edited starts at zero; only a key press, Clear or Name to Index sets it to -1, and Done
    // writes only when it is set.
    Edited = 0;
    const LinkContext& link = m_mod.link;
    m_column = noteColumnFor(link.Link_formcode, link.Memo_subtype);
    setWindowTitle(link.Link_caption + m_column.captionSuffix);
    try {
        // m_loaded is kept so that Undo can put back the text as it was when the editor opened.
        m_loaded = m_owner.text(m_column.column);
    } catch (const dao::DaoError&) {
        m_loaded.clear();   // a column the layout lacks reads as empty; Done reports the failed write
    }
    m_Note->setPlainText(m_loaded);
    QFont font(m_mod.font.Font_name, m_mod.font.Font_size);
    font.setBold(m_mod.font.Font_bold != 0);
    font.setItalic(m_mod.font.Font_italic != 0);
    m_Note->setFont(font);
    // The cursor goes to the end, so typing adds to the existing note.
    m_Note->moveCursor(QTextCursor::End);
}

bool Wintext::capitalFirst() const {
    try {
        // The setting is read on every call. A Null value counts as off, and any true or non-zero
        // value counts as on.
        const QVariant v = m_mod.settingsValue(QStringLiteral("Optcapital"));
        return !v.isNull() && (v.toBool() || v.toInt() != 0);
    } catch (const dao::DaoError&) {
        return false;   // without the settings row nothing is capitalised
    }
}

bool Wintext::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Note && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key press in the note marks it edited, even one that types nothing, such as an
        // arrow key.
        Edited = -1;
        const QString typed = key->text();
        // When Optcapital is on, the first letter typed into an empty note goes in upper-case and
        // the key is consumed; Ctrl and Alt combinations pass through unchanged.
        if (m_Note->document()->isEmpty() && typed.size() == 1 && typed[0].isLetter() && typed != typed.toUpper() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && capitalFirst()) {
            m_Note->insertPlainText(typed.toUpper());
            return true;
        }
    }
    if (watched == m_Note && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Releases of F1 to F12 in the note go to keyReleaseEvent and are consumed there.
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
            keyReleaseEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Wintext::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        m_Note->setFocus();
        // Qt's F1 to F12 are mapped onto the codes 112 to 123 that Send_function_key expects, so
        // F1 gives 112. Focus moves to the note first, so the text is typed there.
        Send_function_key(m_mod, 112 + (event->key() - Qt::Key_F1));
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void Wintext::cmdDone_Click() {
    // Done, the close box and Esc all end up here, so only the first call writes the note back;
    // later calls do nothing.
    if (m_done) return;
    m_done = true;
    const QString text = m_Note->toPlainText();
    // The flag is "X" for a note with text and a blank for an empty one, and it is written only
    // where the column has a flag.
    const QString flag = text.isEmpty() ? QStringLiteral(" ") : QStringLiteral("X");
    if (Edited) {
        try {
            m_owner.setText(m_column.column, text);
            if (!m_column.flag.isEmpty()) m_owner.setText(m_column.flag, flag);
            m_owner.markChanged();
        } catch (const dao::DaoError& e) {
            // A failed write is shown with its number and description, and the editor still
            // closes.
            ui::MsgBox(Str(e.number) + QStringLiteral(" ") + e.description, ui::vbCritical, QStringLiteral("Saving Note"));
        }
    }
    accept();
}

void Wintext::cmdUndo_Click() {
    if (ui::MsgBox(QStringLiteral("Are you sure?"), ui::vbYesNo + ui::vbQuestion, QStringLiteral("Undo all changes")) !=
        ui::Answer::Yes)
        return;
    // Edited keeps its value, so if the note was edited, a later Done writes back the restored
    // text.
    m_Note->setPlainText(m_loaded);
}

void Wintext::cmdClear_Click() {
    m_Note->clear();
    Edited = -1;
    m_Note->setFocus();
}

void Wintext::cmdName_Click() {
    const QString selected = m_Note->textCursor().selectedText();
    if (selected.isEmpty()) return;
    // A selection across lines holds paragraph separators where the note has line breaks.
    m_mod.link.Link_name = QString(selected).replace(QChar::ParagraphSeparator, QLatin1Char(' ')).trimmed();
    if (showUsername) showUsername(this);
    Edited = -1;
}

void Wintext::cmdShow_Click() {
    // The record key and form code are copied into the Selected fields before the Indexnames hook
    // runs.
    m_mod.Selected_key = m_mod.link.Link_key;
    m_mod.Selected_formcode = m_mod.link.Link_formcode;
    if (showIndexnames) showIndexnames(this);
}

void Wintext::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void Wintext::Form_Resize() {
    // A window narrower than the minimum is widened and the layout stops here; that resize raises
    // another resize event, which does the layout.
    if (twips(width()) < kMinimumWidth) {
        resize(pixels(kMinimumWidth), height());
        return;
    }
    const int w = twips(width());
    const int h = twips(height());
    // The frame sits 500 twips above the bottom, and the note fills the space above it, leaving a
    // 105-twip gap. qMax keeps the note's height from going negative in a short window.
    const int frameTop = h - 500 - kFrameHeight;
    // The frame is centred: a window 8000 twips wide with a frame 5910 twips wide puts the frame
    // at (8000 - 5910) / 2 = 1045.
    m_Frame1->setGeometry(ui::TwipsRect{(w - m_frameWidth) / 2, frameTop, m_frameWidth, kFrameHeight}.toPixels());
    m_Note->setGeometry(ui::TwipsRect{0, 0, w - 40, qMax(0, frameTop - 105)}.toPixels());
}

void Wintext::closeEvent(QCloseEvent* event) {
    // Closing the window always counts as Done, and the event is accepted, so the window closes.
    cmdDone_Click();
    event->accept();
}

// Esc goes through Done, so it keeps the changes instead of throwing them away.
void Wintext::reject() { cmdDone_Click(); }

}  // namespace core
