#include "core/frmNav.h"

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

struct Choice {
    const char* caption;
    const char* code;
    const char* window;
};
struct Column {
    const char* caption;   // caption of an inner frame; empty for none
    std::vector<Choice> choices;
};
struct Group {
    const char* key;
    const char* caption;
    std::vector<Column> columns;
    int widthTwips = 0;    // fixed size of the frame where it is known; 0 takes the size it needs
    int heightTwips = 0;
};

const std::vector<Group>& groups() {
    static const std::vector<Group> kGroups = {
        {"Civil", "Civil Registration",
         {{"Indexes", {{"Birth", "CX", "frmGrid"}, {"Marriage", "CY", "frmGrid"}, {"Death", "CZ", "frmGrid"},
                       {"Birth", "SX", "frmGrid"}, {"Marriage", "SY", "frmGrid"}, {"Death", "SZ", "frmGrid"},
                       {"Birth", "IX", "frmGrid"}, {"Marriage", "IY", "frmGrid"}, {"Death", "IZ", "frmGrid"}}},
          {"Certificates", {{"Birth", "CB", "BCertUK"}, {"Marriage", "CM", "MCertUK"}, {"Death", "CD", "DCertUK"},
                            {"Birth", "SB", "BCertSCO"}, {"Marriage", "SM", "MCertSCO"}, {"Death", "SD", "DCertSCO"},
                            {"Birth", "IB", "BCertIRE"}, {"Marriage C of I", "IN", "MCertUK"},
                            {"Marriage Catholic", "IM", "MCertUK"}, {"Death", "ID", "DCertIRE"}}}}},
        {"Address", "Address Book", {{"", {{"Correspondents", "AC", "Address"}, {"Address Book", "AB", "Address"}}}}},
        {"IGI", "IGI and Vital Records Index",
         {{"IGI", {{"IGI", "IG", "frmGrid"}}},
          {"British Isles VRI", {{"Christening/Births", "VF", "frmGrid"}, {"Marriages", "VG", "frmGrid"}}},
          {"North America VRI", {{"Christening/Births", "VD", "frmGrid"}, {"Marriages", "VE", "frmGrid"}}},
          {"Australia VRI",
           {{"Christening/Births", "VA", "frmGrid"}, {"Marriages", "VC", "frmGrid"}, {"Deaths", "VB", "frmGrid"}}}}},
        {"Probate", "Probate",
         {{"", {{"Pre-1858 Indexes and wills", "PB", "frmGrid"}, {"1858+ Indexes and Wills", "PC", "frmGrid"}}}}},
        {"School", "School Records", {{"", {{"Admission Registers", "WA", "frmGrid"}, {"Log Books", "WL", "frmGrid"}}}}},
        {"Monument", "Monumental Inscriptions and Cemetary Records",
         {{"", {{"Church/Churchyard MI's", "MI", "frmGrid"}, {"Cemetery Records/MI's", "MJ", "frmGrid"}}}}},
        {"Licence", "Marriage Licences", {{"", {{"Allegations", "LA", "frmGrid"}, {"Bonds", "LB", "frmGrid"}}}}},
        {"Research", "Research",
         {{"", {{"Research Notes", "RA", "frmGrid"}, {"To Do List", "RB", "frmGrid"}, {"Library", "RC", "frmGrid"},
                {"Members Interests", "RD", "frmGrid"}}}}},
        {"Poorlaw", "Poor Law Union, 1834+",
         {{"", {{"Workhouse Register of Admissions", "UA", "frmGrid"}, {"Workhouse Register of Births", "UB", "frmGrid"},
                {"Other Poor Law Union Records", "UC", "frmGrid"}}}}},
        {"Published", "Published Sources",
         {{"", {{"Directories", "TX", "frmGrid"}, {"Newspapers", "TY", "frmGrid"},
                {"Other Publications", "TZ", "frmGrid"}}}}},
        {"Census", "Census Returns",
         {{"England, Wales, Scotland",
           {{"Pre - 1841", "CP", "frmGrid"}, {"1841", "C4", "frmGrid"}, {"1851", "C5", "frmGrid"},
            {"1861", "C6", "frmGrid"}, {"1871", "C7", "frmGrid"}, {"1881", "C8", "frmGrid"}, {"1891", "C9", "frmGrid"},
            {"1901", "C0", "frmGrid"}}},
          {"Ireland", {{"1821", "I2", "frmGrid"}, {"1831", "I3", "frmGrid"}, {"1841", "I4", "frmGrid"},
                       {"1851", "I5", "frmGrid"}, {"1901", "I0", "frmGrid"}, {"1911", "I1", "frmGrid"}}}}},
        {"Service", "Service Records",
         {{"Army", {{"Army Lists", "FA", "frmGrid"}, {"Other Documents", "FH", "frmGrid"}}},
          {"Navy", {{"Navy Lists", "FD", "frmGrid"}, {"Other Documents", "FI", "frmGrid"}}},
          {"Royal Marines", {{"All Documents", "FB", "frmGrid"}}},
          {"RAF", {{"All Documents", "FF", "frmGrid"}}},
          {"Merchant Navy", {{"All Documents", "FC", "frmGrid"}}},
          {"All Services", {{"Medal Rolls", "FE", "frmGrid"}, {"Commonwealth War Graves", "FG", "frmGrid"}}}},
         8055, 2895},
        {"Parish", "Parish Registers and Bishops' Transcripts ",
         {{"", {{"Baptisms", "PR", "frmGrid"}, {"Burials", "PY", "frmGrid"}, {"Banns", "PZ", "frmBanns"},
                {"Parish Chest", "PT", "frmGrid"}}},
          {"", {{"Marriages Pre-1754", "BA", "frmGrid"}, {"Marriages 1754 - 1837", "BB", "frmparmar"},
                {"Marriages 1837+", "BC", "MCertUK"}, {"Marriage Indexes", "BD", "frmGrid"},
                {"National Burials Index", "NB", "frmGrid"}}}}},
    };
    return kGroups;
}

const QColor kDarkRed(128, 0, 0);

}  // namespace

const QStringList& frmNav::groupKeys() {
    static const QStringList kKeys = {"Civil",  "Address",   "IGI",    "Probate", "School",  "Monument", "Licence",
                                      "Research", "Poorlaw", "Published", "Census", "Service", "Parish"};
    return kKeys;
}

QString frmNav::windowFor(const QString& code) {
    for (const Group& g : groups())
        for (const Column& c : g.columns)
            for (const Choice& choice : c.choices)
                if (code == QLatin1String(choice.code)) return QString::fromLatin1(choice.window);
    return {};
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
    auto makeOption = [&](QWidget* holder, const Choice& ch) {
        auto* opt = new QRadioButton(QString::fromLatin1(ch.caption), holder);
        opt->setObjectName(QStringLiteral("Option(%1)").arg(QLatin1String(ch.code)));
        opt->setFont(optionFont);
        QPalette p = opt->palette();
        p.setColor(QPalette::WindowText, kDarkRed);
        opt->setPalette(p);
        const QString code = QString::fromLatin1(ch.code), window = QString::fromLatin1(ch.window);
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
        int column = 0;
        for (const Column& c : g.columns) {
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
                layout->addWidget(new QLabel(QString::fromLatin1(c.caption), frame), row, 0);
                // Three places across: England/Wales, Scotland, Ireland (Ireland has four certificates).
                const int perPlace[] = {3, 3, static_cast<int>(c.choices.size()) - 6};
                int i = 0;
                for (int place = 0; place < 3; ++place) {
                    auto* box = new QWidget(frame);
                    auto* v = new QVBoxLayout(box);
                    for (int k = 0; k < perPlace[place]; ++k, ++i) {
                        v->addWidget(makeOption(box, c.choices[i]));
                    }
                    layout->addWidget(box, row, place + 1);
                }
                ++column;
                continue;
            }
            if (*c.caption) {
                auto* inner = new QGroupBox(QString::fromLatin1(c.caption), frame);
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
            for (const Choice& ch : c.choices) {
                target->addWidget(makeOption(holder, ch), row++, holder == frame ? column : 0);
                if (QLatin1String(ch.code) == QLatin1String("FG"))
                    target->addWidget(new QLabel(QStringLiteral("(Commission Debt of Honour Register)"), holder), row++,
                                      holder == frame ? column : 0);
            }
            ++column;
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
    for (const char* code : {"AC", "AB"}) {
        auto* opt = findChild<QRadioButton*>(QStringLiteral("Option(%1)").arg(QLatin1String(code)));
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
