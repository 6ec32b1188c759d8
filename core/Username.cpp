// Username: a hand-made master-index entry for a name in a record's text.

#include "core/Username.h"

#include "core/MasterIndex.h"
#include "core/Messages.h"
#include "core/NameBoxes.h"
#include "core/TallosMod.h"
#include "core/cby.h"
#include "core/frmPersonalIndex.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "ui/Twips.h"
#include "ui/TextLimit.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace core {

// Add writes this tag into each entry, and keyCriteria matches on it, so lookups and deletes reach
// only entries this dialog made.
const QString Username::kTag = QStringLiteral("Username");

namespace {

const char* const kUpTo50 = "Enter up to 50 characters.";
const char* const kAgeTip =
    "For months enter M,Month,Months,Mth,Mths - for Weeks enter W,Week,Weeks,Wks - for days enter D,Day,Days,Dys - "
    "for hours enter H,Hour,Hours,Hrs - all other entries are years by default.";

// A null field becomes empty text, so a lookup blanks the box.
QString fieldText(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QString() : v.toString();
}

// A closed master index throws std::runtime_error. The callers catch std::exception, so a lookup
// then leaves the boxes as they are and a delete leaves the dialog open.
dao::Recordset& masterIndex(TallosMod& mod) {
    if (!mod.rsMasterIndex) throw std::runtime_error("the master index is not open");
    return *mod.rsMasterIndex;
}

}  // namespace

// The boxes must exist before connectEvents and Form_Load use them. m_dates is created first so
// that Form_Load can configure it.
Username::Username(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod), m_dates(std::make_unique<cby>()) {
    buildControls();
    connectEvents();
    Form_Load();
}

Username::~Username() = default;

void Username::buildControls() {
    setObjectName(QStringLiteral("Username"));
    // A tool window without a caption.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    setModal(true);
    // The fixed twips size keeps the absolutely placed boxes from being cut off.
    setFixedSize(ui::twipsToPixels(5700), ui::twipsToPixels(4500));

    const auto row = [&](const char* name, const char* label, int top, int width, int maxLength, const char* tip) {
        ui::make<QLabel>(this, QStringLiteral("lbl") + QString::fromLatin1(name), {120, top + 40, 1750, 255},
                         QString::fromLatin1(label));
        auto* box = ui::make<QLineEdit>(this, QString::fromLatin1(name), {1920, top, width, 315});
        ui::setCharacterLimit(box, maxLength);
        box->setToolTip(QString::fromLatin1(tip));
        return box;
    };
    m_Family = row("Family", "Family Reference", 120, 3400, 50, kUpTo50);
    m_Personal = row("Personal", "Personal Reference", 500, 2800, 50, kUpTo50);
    m_cmdPersonal = ui::make<QPushButton>(this, QStringLiteral("cmdPersonal"), {4800, 500, 340, 315}, QStringLiteral("..."));
    m_Forename = row("Forename", "Forenames", 880, 3400, 50, kUpTo50);
    m_Surname = row("Surname", "Surname", 1260, 3400, 50, kUpTo50);
    m_Maidenname = row("Maidenname", "Maidenname", 1640, 3400, 50, kUpTo50);
    m_Participant = row("Participant", "Participant", 2020, 3400, 50, kUpTo50);
    // Year allows four characters and Age twelve. Every other box allows 50, except Relative,
    // which allows 80.
    m_Year = row("Year", "Year", 2400, 800, 4, "Enter a four digit year.");
    m_Relative = row("Relative", "Relative", 2780, 3400, 80, "Up to 80 characters allowed.");
    m_Age = row("Age", "Age ", 3160, 800, 12, kAgeTip);

    const auto button = [&](const char* name, int left, const char* caption) {
        auto* b = ui::make<QPushButton>(this, QString::fromLatin1(name), {left, 3660, 1500, 400}, QString::fromLatin1(caption));
        b->setAutoDefault(false);
        return b;
    };
    m_cmdAdd = button("cmdAdd", 120, "&Add Name");
    m_cmdDelete = button("cmdDelete", 1980, "&Delete Name");
    m_cmdQuit = button("cmdQuit", 3840, "&Quit");
    // Quit is the default button, so Enter in a box quits and hands back the references instead of
    // adding an entry.
    m_cmdQuit->setDefault(true);
    m_cmdPersonal->setAutoDefault(false);

    // Both calls get the address of m_options, which Form_Load fills only after this.
    Apply_name_typing(m_Surname, NameCase::Surname, &m_options);
    Apply_name_typing(m_Forename, NameCase::Forename, &m_options);
}

void Username::connectEvents() {
    connect(m_cmdAdd, &QPushButton::clicked, this, &Username::cmdAdd_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &Username::cmdDelete_Click);
    connect(m_cmdQuit, &QPushButton::clicked, this, &Username::cmdQuit_Click);
    connect(m_cmdPersonal, &QPushButton::clicked, this, &Username::cmdPersonal_Click);
    // The filters recase Surname and Forename when they lose focus; see eventFilter.
    m_Surname->installEventFilter(this);
    m_Forename->installEventFilter(this);
    // A date the class cannot read gives no birth year; the entry is added all the same.
    m_dates->setErrorsHandler([this](int, const QString&) { m_dates->setOutyear(0); });
}

QLineEdit* Username::box(const QString& name) const { return findChild<QLineEdit*>(name); }

void Username::Form_Load() {
    const LinkContext& link = m_mod.link;
    // The date class takes the record's form code and the module's date options before any birth
    // year is worked out in Add.
    m_dates->setForm_code(link.Link_formcode);
    Set_date_options(m_mod, *m_dates);
    m_options = Name_options(m_mod);
    // Forename and Surname are not filled here; the first showEvent splits them out of Link_name.
    m_Family->setText(link.Link_familyref);
    m_Personal->setText(link.Link_personalref);
    m_Participant->setText(link.Link_participant);
    m_Year->setText(link.Link_year);
    m_Relative->setText(link.Link_relative);
}

void Username::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The split and lookup run only on the first showing. cmdQuit_Click sets m_firstPaint back to
    // -1, so a dialog shown again repeats them.
    if (m_firstPaint == -1) {
        m_firstPaint = 0;
        if (!m_mod.link.Link_name.isEmpty()) {
            QString name = m_mod.link.Link_name;
            m_Forename->setText(Forenames_of(name, m_options));
            // name is reset to the whole of Link_name before the surname is taken, so that split
            // starts from the full selected text again.
            name = m_mod.link.Link_name;
            m_Surname->setText(Surname_of(name, m_options));
            // When an entry is found, the lookup fills the boxes and enables Delete. Otherwise it
            // clears the family and personal references and disables Delete. An empty Link_name
            // skips the lookup, which leaves Delete as it was.
            Master_Index();
        }
        m_Family->setFocus();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool Username::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Surnames are upper-cased and forenames capitalised under the name options. The base
        // filter still gets the event, so focus moves on as normal.
        if (watched == m_Surname) m_Surname->setText(m_Surname->text().toUpper());
        else if (watched == m_Forename) m_Forename->setText(Capitalise_words(m_Forename->text(), m_options));
    }
    return QDialog::eventFilter(watched, event);
}

QString Username::keyCriteria() const {
    // For example, Link_key 42 gives " and Uniquekey =  42 and Tag = " followed by the quoted tag,
    // because Str writes the number with its leading blank.
    return QStringLiteral(" and Uniquekey = ") + Str(m_mod.link.Link_key) + QStringLiteral(" and Tag = ") + dao::quote(kTag);
}

void Username::Master_Index() {
    try {
        dao::Recordset& rs = masterIndex(m_mod);
        // The lookup matches surname, forename, record key and tag only. Delete also matches the
        // two references.
        rs.FindFirst(QStringLiteral("Surname = ") + dao::quote(m_Surname->text()) + QStringLiteral(" and Forename = ") +
                     dao::quote(m_Forename->text()) + keyCriteria());
        if (rs.NoMatch()) {
            m_Family->clear();
            m_Personal->clear();
            m_cmdDelete->setEnabled(false);
            return;
        }
        m_Family->setText(fieldText(rs, "Familyref"));
        m_Personal->setText(fieldText(rs, "Personalref"));
        m_Participant->setText(fieldText(rs, "Participant"));
        m_Year->setText(fieldText(rs, "Year"));
        m_Maidenname->setText(fieldText(rs, "Maidenname"));
        m_Relative->setText(fieldText(rs, "Relative"));
        m_Age->setText(fieldText(rs, "Age"));
        m_cmdDelete->setEnabled(true);
    } catch (const std::exception&) {
        // The lookup only fills the boxes; a failed one leaves them as they are.
    }
}

void Username::cmdAdd_Click() {
    int birthYear = 0;
    try {
        // Zeroing the year first means an age or year that is refused cannot leave the previous
        // birth year behind; the errors handler zeroes it too.
        m_dates->setOutyear(0);
        m_dates->setIndate(m_Year->text());
        m_dates->setAlternatedate(QString());
        m_dates->setAge(m_Age->text());
        m_dates->setAlternateage(QString());
        m_dates->Birthyear();
        // The birth year is read back as text, so anything that is not numeric becomes 0.
        birthYear = m_dates->Outyear().toInt();
    } catch (const std::exception&) {
        birthYear = 0;   // an age or year the date class refuses gives no birth year
    }
    const LinkContext& link = m_mod.link;
    MasterEntry e;
    e.Familyref = m_Family->text();
    e.Personalref = m_Personal->text();
    e.Surname = m_Surname->text();
    e.Forename = m_Forename->text();
    e.Maidenname = m_Maidenname->text();
    e.Participant = m_Participant->text();
    e.Year = m_Year->text();
    // Place and county come from the record's link, not from any box.
    e.Place = link.Link_place;
    e.County = link.Link_county;
    e.Relative = m_Relative->text();
    e.CalculatedBirthYear = birthYear;
    e.Age = m_Age->text();
    e.Uniquekey = link.Link_key;
    e.Tag = kTag;
    e.Sourcetype = link.Link_sourcetype;
    e.Formcode = link.Link_formcode;
    Write_master_entry_by_name(m_mod, e);
    // After writing, Add quits, which hands the references back and accepts the dialog.
    cmdQuit_Click();
}

void Username::cmdDelete_Click() {
    try {
        dao::Recordset& rs = masterIndex(m_mod);
        // An entry whose references were edited in the boxes after the lookup no longer matches,
        // so it is not deleted.
        rs.FindFirst(QStringLiteral("Familyref = ") + dao::quote(m_Family->text()) + QStringLiteral(" and Personalref = ") +
                     dao::quote(m_Personal->text()) + QStringLiteral(" and Surname = ") + dao::quote(m_Surname->text()) +
                     QStringLiteral(" and Forename = ") + dao::quote(m_Forename->text()) + keyCriteria());
        // When nothing matches, the dialog returns without deleting and stays open.
        if (rs.NoMatch()) return;
        rs.Delete();
    } catch (const std::exception&) {
        return;   // an entry that cannot be found or deleted leaves the dialog open, as a missing one does
    }
    cmdQuit_Click();
}

void Username::cmdQuit_Click() {
    // Resetting m_firstPaint makes the next showing split the name and look it up again.
    m_firstPaint = -1;
    m_mod.link.Link_familyref = m_Family->text();
    m_mod.link.Link_personalref = m_Personal->text();
    // Add, Delete, Quit, Esc and the close box all end in accept, so the result of exec cannot
    // tell them apart.
    accept();
}

void Username::reject() { cmdQuit_Click(); }

void Username::cmdPersonal_Click() {
    // The personal-reference list runs modally over this dialog; its choice is not read here.
    frmPersonalIndex list(m_mod, this);
    list.exec();
}

}  // namespace core
