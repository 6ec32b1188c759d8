// frmStyles: the grid styles window.

#include "core/frmStyles.h"

#include "core/ErrorText.h"
#include "core/Messages.h"
#include "core/frmMain.h"
#include "grid/Grid.h"
#include "grid/Style.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>

namespace core {

namespace {

// Names of the grid styles for odd and even rows. Every odd-row and even-row handler looks its
// style up by these.
const QString kOddRow = QStringLiteral("OddRow");
const QString kEvenRow = QStringLiteral("EvenRow");

// The font the dialog's properties describe: name and size, bold and italic first cleared, then set.
QFont chosenFont(const ui::CommonDialog& d, QFont font) {
    font.setFamily(d.FontName);
    // A FontSize of 0 or below keeps the size of the font passed in, so a size is applied only
    // when the dialog has one.
    if (d.FontSize > 0) font.setPointSizeF(d.FontSize);
    font.setBold(false);
    font.setItalic(false);
    font.setBold(d.FontBold);
    font.setItalic(d.FontItalic);
    return font;
}

}  // namespace

// The flags give a fixed-size titled window with a close button. When finder is empty, target
// falls back to gridFor with the owner and Tag.
frmStyles::frmStyles(QWidget* owner, GridFinder finder)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_owner(owner), m_finder(std::move(finder)) {
    buildControls();
    connectEvents();
}

frmStyles::~frmStyles() = default;

// Called anew by target on every change, so the grid is found as the windows stand at that moment.
// For "MS", the first MDI child named frmMast is searched, and its first Grid descendant is
// returned whatever that grid's name is.
grid::Grid* frmStyles::gridFor(QWidget* owner, const QString& tag) {
    if (!owner) return nullptr;
    if (tag == QLatin1String("MS")) {
        frmMain* main = mainWindowOf(owner);
        if (!main) return nullptr;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmMast"))
                return sub->widget()->findChild<grid::Grid*>();
        return nullptr;
    }
    // findChild searches all of owner's descendants, not only its direct children.
    return owner->findChild<grid::Grid*>(QStringLiteral("Grid"));
}

void frmStyles::buildControls() {
    setObjectName(QStringLiteral("frmStyles"));
    setWindowTitle(QStringLiteral("Grid Styles"));
    // The dialog deletes itself when closed, so after Exit or the close button its pointer must
    // not be used.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::TwipsRect{0, 0, 7700, 4200}.toPixels().size());

    auto* alternate = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), {120, 120, 7440, 2280},
                                          QStringLiteral("Alternating Row Properties"));
    m_chkAlternate = ui::make<QCheckBox>(alternate, QStringLiteral("chkAlternate"), {240, 300, 3600, 300},
                                         QStringLiteral("Alternating Row On/Off"));
    // Builds one row frame with buttons named cmd<prefix>Colour, cmd<prefix>Font and
    // cmd<prefix>FontColour. connectEvents finds the buttons by exactly these names.
    auto rowFrame = [&](const char* name, const char* caption, int left, const char* prefix) {
        auto* f = ui::make<QGroupBox>(alternate, QString::fromLatin1(name), {left, 720, 3480, 1440}, QString::fromLatin1(caption));
        const QString p = QString::fromLatin1(prefix);
        ui::make<QPushButton>(f, QStringLiteral("cmd%1Colour").arg(p), {120, 300, 1040, 420}, QStringLiteral("Colour"));
        ui::make<QPushButton>(f, QStringLiteral("cmd%1Font").arg(p), {1220, 300, 1040, 420}, QStringLiteral("Font Style"));
        ui::make<QPushButton>(f, QStringLiteral("cmd%1FontColour").arg(p), {2320, 300, 1040, 420}, QStringLiteral("Font Color"));
    };
    rowFrame("Frame2", "Odd Row Properties", 120, "Odd");
    rowFrame("Frame3", "Even Row Properties", 3720, "Even");
    ui::make<QPushButton>(this, QStringLiteral("cmdStandardFont"), {240, 2580, 1800, 420}, QStringLiteral("&Standard Font"));
    ui::make<QPushButton>(this, QStringLiteral("cmdExit"), {5640, 2580, 1800, 420}, QStringLiteral("E&xit"));
    ui::make<QLabel>(this, QStringLiteral("Label1"), {2200, 2640, 3300, 300}, QStringLiteral("Styles only apply to Grid formats"));
    m_StatusBar1 = ui::make<QStatusBar>(this, QStringLiteral("StatusBar1"), {0, 3780, 7700, 420});
    m_StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(m_StatusBar1);
    m_status->setObjectName(QStringLiteral("Panel1"));
    m_StatusBar1->addWidget(m_status, 1);
}

void frmStyles::connectEvents() {
    connect(m_chkAlternate, &QCheckBox::clicked, this, &frmStyles::chkAlternate_Click);
    const std::pair<const char*, void (frmStyles::*)()> buttons[] = {
        {"cmdStandardFont", &frmStyles::cmdStandardFont_Click}, {"cmdOddFont", &frmStyles::cmdOddFont_Click},
        {"cmdEvenFont", &frmStyles::cmdEvenFont_Click},         {"cmdOddColour", &frmStyles::cmdOddColour_Click},
        {"cmdEvenColour", &frmStyles::cmdEvenColour_Click},     {"cmdOddFontColour", &frmStyles::cmdOddFontColour_Click},
        {"cmdEvenFontColour", &frmStyles::cmdEvenFontColour_Click},
    };
    // findChild returns null for a name buildControls did not create, and Qt then makes no
    // connection. A renamed button would therefore do nothing.
    for (const auto& [name, slot] : buttons)
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this, slot);
    connect(findChild<QPushButton*>(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &QDialog::close);
}

QString frmStyles::statusText() const { return m_status->text(); }

grid::Grid& frmStyles::target() {
    // A missing grid becomes an error. runButton or chkAlternate_Click catches it and reports it
    // in the status bar, and nothing is applied.
    grid::Grid* g = m_finder ? m_finder(Tag) : gridFor(m_owner, Tag);
    if (!g) throw runtimeError(errObjectNotSet);   // no such grid
    return *g;
}

void frmStyles::runButton(const std::function<void()>& body) {
    // The busy pointer lasts for the whole scope, through the dialog and the change.
    ui::Hourglass busy;
    ErrorInfo outcome;
    try {
        body();
    } catch (...) {
        // Any exception is caught, whatever its type. An outcome left default-constructed is
        // reported as success.
        outcome = ErrorInfo::fromCurrent();
    }
    showOutcome(outcome);
}

void frmStyles::showOutcome(const ErrorInfo& outcome) {
    m_status->setText(QStringLiteral("Return ") + Str(outcome.number) + QStringLiteral(", ") + outcome.description);
}

void frmStyles::chkAlternate_Click() {
    try {
        // Unlike the buttons, this shows no hourglass and no success text. The status bar changes
        // only when the change fails.
        target().setAlternatingRowStyle(m_chkAlternate->isChecked());
    } catch (...) {
        showOutcome(ErrorInfo::fromCurrent());
    }
}

// Also turns the grid's alternating rows off.
void frmStyles::Apply_Font() {
    grid::Grid& g = target();
    g.setFont(chosenFont(m_CommonDialog1, g.Font()));
    g.setAlternatingRowStyle(false);
}

void frmStyles::Apply_Oddfont() {
    grid::Style& s = target().Styles(kOddRow);
    s.setFont(chosenFont(m_CommonDialog1, s.Font()));
}

void frmStyles::Apply_Evenfont() {
    grid::Style& s = target().Styles(kEvenRow);
    s.setFont(chosenFont(m_CommonDialog1, s.Font()));
}

void frmStyles::Apply_oddcolour() {
    grid::Style& s = target().Styles(kOddRow);
    s.setBackColor(m_CommonDialog1.Color);
    // Odd rows also get word wrap switched on; the even-row handler leaves wrap alone.
    s.setWrapText(true);
}

void frmStyles::Apply_evencolour() { target().Styles(kEvenRow).setBackColor(m_CommonDialog1.Color); }

void frmStyles::cmdStandardFont_Click() {
    runButton([&] {
        // When ShowFont returns false nothing is applied, yet the status bar still reports
        // success.
        if (m_CommonDialog1.ShowFont()) Apply_Font();
    });
}

void frmStyles::cmdOddFont_Click() {
    runButton([&] {
        if (m_CommonDialog1.ShowFont()) Apply_Oddfont();
    });
}

void frmStyles::cmdEvenFont_Click() {
    runButton([&] {
        if (m_CommonDialog1.ShowFont()) Apply_Evenfont();
    });
}

void frmStyles::cmdOddColour_Click() {
    runButton([&] {
        // CancelError is set before the dialog opens. The colour is applied only if ShowColor
        // returns; anything it throws is reported by runButton, and the style stays as it was.
        m_CommonDialog1.CancelError = true;
        m_CommonDialog1.ShowColor();
        Apply_oddcolour();
    });
}

void frmStyles::cmdEvenColour_Click() {
    runButton([&] {
        m_CommonDialog1.CancelError = true;
        m_CommonDialog1.ShowColor();
        Apply_evencolour();
    });
}

void frmStyles::cmdOddFontColour_Click() {
    runButton([&] {
        // A cancelled dialog leaves its colour as last chosen, and that colour is applied.
        m_CommonDialog1.ShowColor();
        target().Styles(kOddRow).setForeColor(m_CommonDialog1.Color);
    });
}

void frmStyles::cmdEvenFontColour_Click() {
    runButton([&] {
        // As with odd rows, the colour applied is whatever the dialog holds once it closes.
        m_CommonDialog1.ShowColor();
        target().Styles(kEvenRow).setForeColor(m_CommonDialog1.Color);
    });
}

}  // namespace core
