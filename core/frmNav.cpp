#include "core/frmNav.h"

#include "core/RecordTypes.h"
#include "core/TallosMod.h"
#include "core/WindowFactory.h"
#include "core/WindowHelpers.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace core {

namespace {

struct Group {
    const char* key;
    const char* caption;
    std::vector<const char*> columns;   // captions of its inner frames; empty for none
    int widthTwips = 0;    // fixed size of the frame where it is known; 0 takes the size it needs
    int heightTwips = 0;
};

// The navigator's frames; their choices are the record types of each group (core/RecordTypes.h).
const std::vector<Group>& groups() {
    static const std::vector<Group> kGroups = {
        {"Civil", "Civil Registration", {"Indexes", "Certificates"}},
        {"Address", "Address Book", {""}},
        {"IGI", "IGI and Vital Records Index", {"IGI", "British Isles VRI", "North America VRI", "Australia VRI"}},
        {"Probate", "Probate", {""}},
        {"School", "School Records", {""}},
        {"Monument", "Monumental Inscriptions and Cemetary Records", {""}},
        {"Licence", "Marriage Licences", {""}},
        {"Research", "Research", {""}},
        {"Poorlaw", "Poor Law Union, 1834+", {""}},
        {"Published", "Published Sources", {""}},
        {"Census", "Census Returns", {"England, Wales, Scotland", "Ireland"}},
        {"Service", "Service Records", {"Army", "Navy", "Royal Marines", "RAF", "Merchant Navy", "All Services"}, 8055, 2895},
        {"Parish", "Parish Registers and Bishops' Transcripts ", {"", ""}},
    };
    return kGroups;
}

// The choices of one inner frame of a group, in the order of the record types.
std::vector<const RecordType*> choicesOf(const Group& g, int column) {
    std::vector<const RecordType*> choices;
    for (const RecordType& t : recordTypes())
        if (!t.caption.isEmpty() && t.column == column && t.group == QLatin1String(g.key)) choices.push_back(&t);
    return choices;
}

const QColor kDarkRed(128, 0, 0);

}  // namespace

const QStringList& frmNav::groupKeys() {
    static const QStringList kKeys = [] {
        QStringList keys;
        for (const Group& g : groups()) keys << QString::fromLatin1(g.key);
        return keys;
    }();
    return kKeys;
}

QString frmNav::windowFor(const QString& code) {
    const RecordType* t = recordTypeOf(code);
    return t && !t->caption.isEmpty() ? t->window : QString();
}

frmNav::frmNav(TallosMod& mod, const WindowFactory& windows, std::function<bool(const QString&)> isPressed,
               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mod(mod), m_windows(windows), m_isPressed(std::move(isPressed)) {
    setObjectName(QStringLiteral("frmNav"));
    setWindowTitle(QStringLiteral("Source Navigation"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);
    buildControls();
    Form_Load();
}

void frmNav::buildControls() {
    QFont optionFont = font();
    optionFont.setBold(true);
    optionFont.setPointSizeF(9.75);
    auto makeOption = [&](QWidget* holder, const RecordType* ch) {
        auto* opt = new QRadioButton(ch->caption, holder);
        opt->setObjectName(QStringLiteral("Option(%1)").arg(ch->code));
        opt->setFont(optionFont);
        QPalette p = opt->palette();
        p.setColor(QPalette::WindowText, kDarkRed);
        opt->setPalette(p);
        const QString code = ch->code, window = ch->window;
        connect(opt, &QRadioButton::clicked, this, [this, code, window] { Option_Click(code, window); });
        return opt;
    };
    for (const Group& g : groups()) {
        auto* frame = new QGroupBox(QString::fromLatin1(g.caption), this);
        frame->setObjectName(QStringLiteral("Frame(%1)").arg(QLatin1String(g.key)));
        frame->setAutoFillBackground(true);
        // The frames stand on the dark grey of the window in the light face of an ordinary frame, so
        // that the dark red choices read on them.
        QPalette face = frame->palette();
        face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        face.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        frame->setPalette(face);
        auto* layout = new QGridLayout(frame);
        const bool civil = QLatin1String(g.key) == QLatin1String("Civil");
        if (civil)
            layout->addWidget(new QLabel(QStringLiteral("England/Wales    Scotland              Ireland"), frame), 0, 1, 1, 3);
        for (int column = 0; column < static_cast<int>(g.columns.size()); ++column) {
            const char* columnCaption = g.columns[column];
            const std::vector<const RecordType*> choices = choicesOf(g, column);
            QWidget* holder = frame;
            QGridLayout* target = layout;
            int row0 = 0;
            if (civil) {
                const int row = column == 0 ? 1 : 3;
                if (column == 1) {
                    auto* line = new QFrame(frame);
                    line->setFrameShape(QFrame::HLine);
                    layout->addWidget(line, 2, 0, 1, 4);
                }
                layout->addWidget(new QLabel(QString::fromLatin1(columnCaption), frame), row, 0);
                // Three places across: England/Wales, Scotland, Ireland (Ireland has four certificates).
                const int perPlace[] = {3, 3, static_cast<int>(choices.size()) - 6};
                int i = 0;
                for (int place = 0; place < 3; ++place) {
                    auto* box = new QWidget(frame);
                    auto* v = new QVBoxLayout(box);
                    for (int k = 0; k < perPlace[place] && i < static_cast<int>(choices.size()); ++k, ++i) {
                        v->addWidget(makeOption(box, choices[i]));
                    }
                    layout->addWidget(box, row, place + 1);
                }
                continue;
            }
            if (*columnCaption) {
                auto* inner = new QGroupBox(QString::fromLatin1(columnCaption), frame);
                target = new QGridLayout(inner);
                holder = inner;
                // More than four inner frames (the services) stand in rows of three, so that the
                // navigator stays within the screen with every caption whole.
                const int perRow = g.columns.size() > 4 ? 3 : static_cast<int>(g.columns.size());
                layout->addWidget(inner, column / perRow, column % perRow);
            } else {
                row0 = 0;
            }
            int row = row0;
            for (const RecordType* ch : choices) {
                target->addWidget(makeOption(holder, ch), row++, holder == frame ? column : 0);
                if (!ch->note.isEmpty()) target->addWidget(new QLabel(ch->note, holder), row++, holder == frame ? column : 0);
            }
        }
        // A frame of a known size keeps it unless its choices need more at the font in use: every
        // caption reads in full.
        if (g.widthTwips > 0)
            frame->setFixedSize(frame->sizeHint().expandedTo(QSize(ui::twipsToPixels(g.widthTwips), ui::twipsToPixels(g.heightTwips))));
        else
            frame->adjustSize();
        frame->move(0, 0);
        frame->hide();
    }
}

void frmNav::Form_Load() {
    navcode.clear();
    for (const QString& key : groupKeys()) {
        if (!m_isPressed || !m_isPressed(key)) continue;
        auto* frame = findChild<QGroupBox*>(QStringLiteral("Frame(%1)").arg(key));
        if (!frame) continue;
        for (auto* other : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) other->hide();
        // The frame fills the window, whose borders and title bar the window manager adds around
        // it: no band of the window's own grey shows. The frame widens where the title needs it.
        const int wide = std::max(frame->width(), ui::widthForTitle(windowTitle()));
        frame->setFixedSize(wide, frame->height());
        frame->show();
        frame->raise();
        frame->move(0, 0);
        setFixedSize(frame->size());
    }
}

bool frmNav::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QWidget::event(e);
}

void frmNav::Form_Activate() {
    // Both address choices come up clear, so choosing the same one again is a new click.
    for (const RecordType& t : recordTypes()) {
        if (t.group != QLatin1String("Address")) continue;
        auto* opt = findChild<QRadioButton*>(QStringLiteral("Option(%1)").arg(t.code));
        if (!opt) continue;
        opt->setAutoExclusive(false);
        opt->setChecked(false);
        opt->setAutoExclusive(true);
    }
}

void frmNav::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // The pointer lets pending events run: never from inside the paint, where this window's own
    // deletion after a choice closed it could run under it.
    QMetaObject::invokeMethod(this, [] { Reset_pointer(); }, Qt::QueuedConnection);
}

void frmNav::Option_Click(const QString& code, const QString& window) {
    navcode = code;
    frm = window;
    m_choosing = true;
    close();
}

void frmNav::closeEvent(QCloseEvent* e) {
    // The close box chooses nothing.
    if (!m_choosing) frm.clear();
    m_choosing = false;
    Form_Unload();
    e->accept();
}

void frmNav::Form_Unload() {
    Reset_pointer();
    try {
        m_mod.Find_control_row(navcode);
    } catch (...) {
        // The window reads whatever row is current; a failed search only leaves it where it was.
    }
    if (frm.isEmpty()) return;
    // The navigator is closing; the window it opens must not be its child.
    const QString window = frm, code = navcode;
    frm.clear();
    m_windows.open(window, code);
}

}  // namespace core
