// Family: the person picker.

#include "core/Family.h"

#include "core/Messages.h"
#include "core/NameBoxes.h"
#include "core/TallosMod.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "ui/Twips.h"
#include "ui/TextLimit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <stdexcept>

namespace core {

namespace {

const QColor kEntryBackground(0xC0, 0xFF, 0xC0);

QString fieldText(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

Family::Family(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod) {
    buildControls();
    connectEvents();
    applyFont();
}

Family::~Family() = default;

void Family::buildControls() {
    setObjectName(QStringLiteral("Family"));
    setWindowTitle(QStringLiteral("Enter Family and Personal Reference"));
    setModal(true);
    setFixedSize(ui::twipsToPixels(5400), ui::twipsToPixels(3300));

    const auto row = [&](const char* name, const char* label, int top, int maxLength) {
        ui::make<QLabel>(this, QStringLiteral("lbl") + QString::fromLatin1(name), {120, top + 40, 1750, 255},
                         QString::fromLatin1(label));
        auto* box = ui::make<QLineEdit>(this, QString::fromLatin1(name), {1920, top, 3300, 315});
        ui::setCharacterLimit(box, maxLength);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, kEntryBackground);
        box->setPalette(p);
        return box;
    };
    m_Family = row("Family", "Family Reference", 120, 50);
    m_Personal = row("Personal", "Personal Reference", 520, 50);
    m_Forename = row("Forename", "Forenames", 920, 100);
    m_Surname = row("Surname", "Surnames", 1320, 100);
    m_Maidenname = row("Maidenname", "Maiden name", 1720, 100);
    m_lblMaidenname = findChild<QLabel*>(QStringLiteral("lblMaidenname"));
    m_Chkdeceased = ui::make<QCheckBox>(this, QStringLiteral("Chkdeceased"), {1920, 2120, 1500, 255}, QStringLiteral("Deceased"));
    m_cmdOk = ui::make<QPushButton>(this, QStringLiteral("cmdOk"), {4000, 2100, 1160, 375}, QStringLiteral("&Ok"));
    m_cmdOk->setDefault(true);
    m_StatusBar1 = ui::make<QStatusBar>(this, QStringLiteral("StatusBar1"), {0, 2700, 5400, 330});
    m_StatusBar1->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_StatusBar1);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_StatusBar1->addWidget(m_panel1, 1);
    showMaidenname(false);
    showDeceased(false);

    Apply_name_typing(m_Surname, NameCase::Surname, &m_options);
    Apply_name_typing(m_Maidenname, NameCase::Surname, &m_options);
    Apply_name_typing(m_Forename, NameCase::Forename, &m_options);
}

void Family::connectEvents() {
    connect(m_cmdOk, &QPushButton::clicked, this, &Family::cmdOk_Click);
    m_Personal->installEventFilter(this);
}

void Family::applyFont() {
    // The data-entry font of the settings; Qt takes any family and falls back on a near one.
    QFont f(m_mod.font.Font_name);
    if (m_mod.font.Font_size > 0) f.setPointSize(m_mod.font.Font_size);
    f.setBold(m_mod.font.Font_bold != 0);
    f.setItalic(m_mod.font.Font_italic != 0);
    for (QLineEdit* box : {m_Family, m_Personal, m_Forename, m_Surname, m_Maidenname}) box->setFont(f);
}

void Family::showMaidenname(bool show) {
    m_Maidenname->setVisible(show);
    m_lblMaidenname->setVisible(show);
}

void Family::showDeceased(bool show) { m_Chkdeceased->setVisible(show); }

QString Family::statusText() const { return m_panel1->text(); }

void Family::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_firstPaint == 0) firstPaint();
}

void Family::firstPaint() {
    m_options = Name_options(m_mod);
    if (!m_Surname->text().isEmpty()) m_Surname->setText(Format_surname(m_Surname->text(), m_options));
    if (!m_Forename->text().isEmpty()) m_Forename->setText(Capitalise_words(m_Forename->text(), m_options));
    if (!m_Maidenname->text().isEmpty()) m_Maidenname->setText(Format_surname(m_Maidenname->text(), m_options));
    Master_Index();
    m_Family->setFocus();
    m_firstPaint = -1;
}

bool Family::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Personal && event->type() == QEvent::FocusOut && !m_Personal->text().isEmpty()) Master_Index();
    return QDialog::eventFilter(watched, event);
}

void Family::Master_Index() {
    // Without a personal reference there is no one to look up: the first entry without one (or with
    // a blank one) belongs to some other person.
    if (m_Personal->text().trimmed().isEmpty()) {
        m_panel1->setText(QString());
        return;
    }
    QString shown = QStringLiteral("Not Found");
    try {
        if (!m_mod.rsMasterIndex) throw std::runtime_error("the master index is not open");
        dao::Recordset& rs = *m_mod.rsMasterIndex;
        rs.FindFirst(QStringLiteral("Personalref = ") + dao::quote(m_Personal->text()));
        if (!rs.NoMatch()) {
            shown = QStringList{fieldText(rs, "Familyref"), fieldText(rs, "Personalref"), fieldText(rs, "Forename"),
                                fieldText(rs, "Surname"), fieldText(rs, "Sourcetype"), fieldText(rs, "Year")}
                        .join(QLatin1Char(' '));
        }
        m_panel1->setText(shown);
    } catch (const std::exception&) {
        // The lookup only informs: a failed one leaves the status bar as it was.
    }
}

void Family::cmdOk_Click() {
    m_firstPaint = 0;
    hide();
}

void Family::closeEvent(QCloseEvent* event) {
    // The close box hides the dialog instead of closing it, so the caller finds the values.
    event->ignore();
    cmdOk_Click();
}

void Family::reject() { cmdOk_Click(); }

}  // namespace core
