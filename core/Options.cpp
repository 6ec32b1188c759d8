#include "core/Options.h"

#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/Version.h"
#include "core/WindowHelpers.h"
#include "core/cby.h"
#include "core/frmMain.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"
#include "ui/TextLimit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace core {

namespace {

const QString kSourcesQuery =
    QStringLiteral("Select Description From Control Where code not in ('ZZ', 'MK', 'MS', 'MU')");

QString fieldName(int key) { return QStringLiteral("FunctionF%1").arg(key + 1); }

bool flagOn(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

}  // namespace

const std::array<Options::DatePreset, 4>& Options::datePresets() {
    static const std::array<DatePreset, 4> kPresets{{
        {"G", "18 APR 1997 (GEDCOM format)", "d", " ", "mmm", "yyyy"},
        {"S", "18/4/1997 (Short format)", "d", "/", "mm", "yyyy"},
        {"M", "18/APR/1997 (Medium format)", "dd", "/", "mmm", "yyyy"},
        {"L", "18 April 1997 (Long format)", "dd", " ", "mmmm", "yyyy"},
    }};
    return kPresets;
}

Options::Options(TallosMod& mod, frmMain* main, QWidget* parent) : QDialog(parent), m_mod(mod), m_main(main) {
    setObjectName(QStringLiteral("Options"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog border without a control box: it closes through its own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ui::twipsToPixels(7800), ui::twipsToPixels(5400));
    buildControls();
    connectEvents();
    Form_Load();
}

Options::~Options() = default;

void Options::buildControls() {
    m_tabs = ui::make<QTabWidget>(this, QStringLiteral("SSTab1"), {120, 120, 7560, 4500});
    auto page = [this](const QString& caption) {
        auto* w = new QWidget;
        m_tabs->addTab(w, caption);
        return w;
    };

    QWidget* keys = page(QStringLiteral("Function Keys"));
    for (int i = 0; i < 12; ++i) {
        const int column = i / 6, row = i % 6;
        const int left = 120 + column * 3720, top = 240 + row * 600;
        ui::make<QLabel>(keys, QStringLiteral("Label1(%1)").arg(i), {left, top + 30, 450, 285},
                         QStringLiteral("F%1").arg(i + 1));
        m_Text1[i] = ui::make<QLineEdit>(keys, QStringLiteral("Text1(%1)").arg(i), {left + 480, top, 3000, 315});
        ui::setCharacterLimit(m_Text1[i], 100);
    }

    QWidget* dates = page(QStringLiteral("Dates"));
    for (int i = 0; i < 4; ++i)
        m_Optdate[i] = ui::make<QRadioButton>(dates, QStringLiteral("Optdate(%1)").arg(i), {360, 300 + i * 480, 4200, 375},
                                              QString::fromLatin1(datePresets()[i].caption));
    ui::make<QLabel>(dates, QStringLiteral("lblSampletext"), {360, 2400, 1000, 285}, QStringLiteral("Sample -"));
    m_sample = ui::make<QLabel>(dates, QStringLiteral("lblSample"), {1440, 2400, 3000, 285});
    m_day = ui::make<QLabel>(dates, QStringLiteral("Optdayformat"), {0, 0, 0, 0});
    m_delim = ui::make<QLabel>(dates, QStringLiteral("Optdatedelim"), {0, 0, 0, 0});
    m_month = ui::make<QLabel>(dates, QStringLiteral("Optmonthformat"), {0, 0, 0, 0});
    m_year = ui::make<QLabel>(dates, QStringLiteral("Optyearformat"), {0, 0, 0, 0});
    for (QLabel* hidden : {m_day, m_delim, m_month, m_year}) hidden->hide();

    QWidget* capitals = page(QStringLiteral("Capitals"));
    m_Check1[0] = ui::make<QCheckBox>(capitals, QStringLiteral("Check1(0)"), {360, 300, 4500, 315},
                                      QStringLiteral("Surname in CAPITALS"));
    ui::make<QLabel>(capitals, QStringLiteral("Label2(0)"), {720, 640, 5000, 285},
                     QStringLiteral("(ALL of the Surname in capital letters)"));
    m_Check1[1] = ui::make<QCheckBox>(capitals, QStringLiteral("Check1(1)"), {360, 1140, 4500, 315},
                                      QStringLiteral("First letter capital on all fields"));
    ui::make<QLabel>(capitals, QStringLiteral("Label2(1)"), {720, 1480, 5000, 285},
                     QStringLiteral("(ALL forenames will have first letter capitals)"));
    auto* font = ui::make<QPushButton>(capitals, QStringLiteral("cmdFont"), {360, 2280, 2700, 420},
                                       QStringLiteral("Certificate Screen Font"));
    auto* defaultFont = ui::make<QPushButton>(capitals, QStringLiteral("cmdDefault"), {3300, 2280, 2700, 420},
                                              QStringLiteral("Default Font"));
    connect(font, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(defaultFont, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });

    QWidget* title = page(QStringLiteral("Title"));
    auto* prompt = ui::make<QLabel>(title, QStringLiteral("lblTitle"), {240, 180, 7000, 500},
                                    QStringLiteral("Enter a 30 character title which will replace the one seen at "
                                                   "the top of the main window."));
    prompt->setWordWrap(true);
    m_title = ui::make<QLineEdit>(title, QStringLiteral("txtTitle"), {240, 720, 4500, 315});
    ui::setCharacterLimit(m_title, 30);
    auto* frame = ui::make<QGroupBox>(title, QStringLiteral("Frame1"), {240, 1260, 4500, 2400},
                                      QStringLiteral("Icon Alignment"));
    const char* const places[] = {"Top of Window", "Bottom of Window", "Left of Window", "Right of Window"};
    for (int i = 0; i < 4; ++i)
        m_Optplace[i] = ui::make<QRadioButton>(frame, QStringLiteral("Optplace(%1)").arg(i), {240, 360 + i * 480, 3600, 375},
                                               QString::fromLatin1(places[i]));
    m_place = ui::make<QLabel>(title, QStringLiteral("Opttoolbar"), {0, 0, 0, 0});
    m_place->hide();

    QWidget* sources = page(QStringLiteral("Sources"));
    m_sources = ui::make<datactl::DataControl>(sources, QStringLiteral("Data2"), {0, 0, 0, 0});
    m_sources->hide();
    m_grid = ui::make<grid::Grid>(sources, QStringLiteral("Grid"), {120, 120, 7200, 3300});
    auto* note = ui::make<QLabel>(sources, QStringLiteral("lblSources"), {120, 3480, 7200, 500},
                                  QStringLiteral("To change a description just overtype it. These changes only affect "
                                                 "the display title."));
    note->setWordWrap(true);

    auto* exitButton = ui::make<QPushButton>(this, QStringLiteral("cmdExit"), {3600, 4800, 1800, 420}, QStringLiteral("E&xit"));
    auto* save = ui::make<QPushButton>(this, QStringLiteral("cmdSave"), {5520, 4800, 2160, 420},
                                       QStringLiteral("&Save and Exit"));
    connect(exitButton, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void Options::connectEvents() {
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { SSTab1_Click(tab); });
    for (int i = 0; i < 4; ++i) {
        connect(m_Optdate[i], &QRadioButton::clicked, this, [this, i] { Optdate_Click(i); });
        connect(m_Optplace[i], &QRadioButton::clicked, this, [this, i] { Optplace_Click(i); });
    }
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { txtTitle_Change(text); });
}

// Every step of this window goes on after a failure (core::step): a missing settings row leaves the
// controls empty, and a value the row refuses leaves that field as it was.
void Options::Form_Load() {
    setWindowTitle(QStringLiteral("Options - ") + m_mod.Data_folder);
    showSettingsRow();
    step([this] {
        m_sources->setDatabaseName(m_mod.Data_folder + m_mod.Master_db_name);
        m_sources->setRecordSource(kSourcesQuery);
        m_grid->setDataSource(m_sources);
        m_grid->setAllowAddNew(false);
        m_grid->setAllowDelete(false);
        m_sources->Refresh();
    });
}

void Options::showSettingsRow() {
    auto text = [this](const QString& field) {
        QString value;
        step([&] { value = m_mod.settingsValue(field).toString(); });
        return value;
    };
    for (int i = 0; i < 12; ++i) m_Text1[i]->setText(text(fieldName(i)));
    m_day->setText(text(QStringLiteral("Optdayformat")));
    m_delim->setText(text(QStringLiteral("Optdatedelim")));
    m_month->setText(text(QStringLiteral("Optmonthformat")));
    m_year->setText(text(QStringLiteral("Optyearformat")));
    // The presets are told apart by their letter in the older single field.
    for (QRadioButton* o : m_Optdate) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    const QString letter = text(QStringLiteral("Optdate"));
    for (std::size_t i = 0; i < datePresets().size(); ++i)
        if (letter == QLatin1String(datePresets()[i].letter)) m_Optdate[i]->setChecked(true);
    step([this] {
        m_Check1[0]->setChecked(flagOn(m_mod.settingsValue(QStringLiteral("Optsurname"))));
        m_Check1[1]->setChecked(flagOn(m_mod.settingsValue(QStringLiteral("Optcapital"))));
    });
    m_title->setText(text(QStringLiteral("Opttitle")));
    const QString place = text(QStringLiteral("Opttoolbar"));
    bool ok = false;
    const int index = place.toInt(&ok);
    if (ok && index >= 0 && index < 4) m_Optplace[index]->setChecked(true);
    m_place->setText(place);
}

void Options::SSTab1_Click(int tab) {
    if (tab == 4) fitSourcesColumn();
    if (tab != 1) return;
    // The parts held decide which preset is shown; the year part is not compared.
    for (std::size_t i = 0; i < datePresets().size(); ++i) {
        const DatePreset& p = datePresets()[i];
        if (m_day->text() == QLatin1String(p.day) && m_delim->text() == QLatin1String(p.delim) &&
            m_month->text() == QLatin1String(p.month)) {
            m_Optdate[i]->setChecked(true);
            break;
        }
    }
}

void Options::fitSourcesColumn() {
    // The one column fills the grid, and is wider still where a description needs it.
    step([this] {
        if (m_grid->Columns().Count() < 1) return;
        grid::Column& description = m_grid->Columns(0);
        int widest = 0;
        const QFontMetrics metrics(m_grid->font());
        const QAbstractItemModel* rows = m_grid->model();
        for (int row = 0; rows && row < rows->rowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(rows->index(row, 0).data().toString()) + 12);
        description.setWidth(ui::pixelsToTwips(std::max(widest, m_grid->viewport()->width() - 1)));
    });
}

void Options::Optdate_Click(int index) {
    const DatePreset& p = datePresets()[index];
    m_day->setText(QString::fromLatin1(p.day));
    m_delim->setText(QString::fromLatin1(p.delim));
    m_month->setText(QString::fromLatin1(p.month));
    m_year->setText(QString::fromLatin1(p.year));
    Show_Date();
}

void Options::Show_Date() {
    const QString pattern = m_day->text() + m_delim->text() + m_month->text() + m_delim->text() + m_year->text();
    step([&] {
        // The GEDCOM choice reads "18 APR 1997": its sample shows the month in capitals as well.
        const QString sample = formatDateParts(today(), pattern);
        m_sample->setText(m_Optdate[0]->isChecked() ? sample.toUpper() : sample);
    });
}

void Options::Optplace_Click(int index) {
    if (m_main) m_main->Place_toolbar(index);
    m_place->setText(QString::number(index));
    Reset_pointer();
}

void Options::txtTitle_Change(const QString& text) {
    if (m_main) m_main->setWindowTitle(mainCaption(text));  // as the next opening of a data folder writes it
}

void Options::cmdFont_Click() {
    ui::Hourglass busy;
    ui::CommonDialog dlg;
    dlg.FontName = m_mod.font.Font_name;
    dlg.FontSize = m_mod.font.Font_size;
    dlg.FontBold = m_mod.font.Font_bold != 0;
    dlg.FontItalic = m_mod.font.Font_italic != 0;
    if (!dlg.ShowFont()) return;   // cancelled: nothing changes
    if (dlg.FontName.isEmpty()) {
        cmdDefault_Click();
        return;
    }
    m_mod.font.Font_name = dlg.FontName;
    m_mod.font.Font_size = static_cast<int>(std::lround(dlg.FontSize));
    m_mod.font.Font_bold = dlg.FontBold ? -1 : 0;
    m_mod.font.Font_italic = dlg.FontItalic ? -1 : 0;
}

void Options::cmdDefault_Click() {
    ui::Hourglass busy;
    m_mod.font = CertificateFont{};
}

void Options::cmdSave_Click() {
    step([this] {
        dao::Recordset* row = m_mod.rsMasterKeys.get();
        if (!row) return;
        row->Edit();
        for (int i = 0; i < 12; ++i) row->Fields(fieldName(i)).setValue(m_Text1[i]->text());
        row->Fields(QStringLiteral("Optdayformat")).setValue(m_day->text());
        row->Fields(QStringLiteral("Optdatedelim")).setValue(m_delim->text());
        row->Fields(QStringLiteral("Optmonthformat")).setValue(m_month->text());
        row->Fields(QStringLiteral("Optyearformat")).setValue(m_year->text());
        row->Fields(QStringLiteral("Optsurname")).setValue(m_Check1[0]->isChecked() ? -1 : 0);
        row->Fields(QStringLiteral("Optcapital")).setValue(m_Check1[1]->isChecked() ? -1 : 0);
        row->Fields(QStringLiteral("Opttitle")).setValue(m_title->text());
        bool ok = false;
        const int place = m_place->text().toInt(&ok);
        if (ok) row->Fields(QStringLiteral("Opttoolbar")).setValue(place);
        try {
            row->Update();
        } catch (...) {
            row->CancelUpdate();
            throw;
        }
    });
    // A description being typed in the grid is written too.
    step([this] { m_sources->UpdateRecord(); });
    m_saved = true;
    close();
}

void Options::cmdExit_Click() { close(); }

void Options::closeEvent(QCloseEvent* event) {
    if (!m_saved) {
        // Nothing of this visit is kept: a description being typed is dropped, and the caption
        // and the toolbar go back to what the settings row says.
        step([this] { m_grid->discardPendingChanges(); });
        if (m_main) {
            step([this] { m_main->Build_Main_Caption(); });
            step([this] {
                const QVariant place = m_mod.settingsValue(QStringLiteral("Opttoolbar"));
                if (!place.isNull()) m_main->Place_toolbar(place.toInt());
            });
        }
    } else {
        step([this] { m_sources->Unload(); });
    }
    Form_Unload();
    event->accept();
}

void Options::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The sample and the pointer are seen to once the paint is over, never from inside it: the
    // pointer lets pending events run, and among them may be this window's own deletion after
    // Exit or Save and Exit closed it.
    QMetaObject::invokeMethod(this, [this] {
        Show_Date();
        Reset_pointer();
    }, Qt::QueuedConnection);
}

void Options::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    if (m_main)
        if (QAction* option = m_main->Button(QStringLiteral("Option"))) option->setChecked(false);
}

}  // namespace core
