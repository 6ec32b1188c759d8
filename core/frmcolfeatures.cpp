// frmcolfeatures: the column features window.

#include "core/frmcolfeatures.h"

#include "core/Steps.h"
#include "core/WindowHelpers.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Twips.h"
#include "ui/TextLimit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace core {

namespace {

// Fields the program keeps for itself, never offered.
const QStringList kHiddenFields = {QStringLiteral("Uniquekey"), QStringLiteral("Formcode"), QStringLiteral("Flag"),
                                   QStringLiteral("Willflag")};
// The number of characters allowed in the title and default boxes. Once a column is chosen,
// List1_Click replaces the default box's limit with the column's data width.
constexpr int kTextLimit = 50;

// The option of an alignment code: left for left and general, 1 right, 2 centre; -1 none.
int optionOf(int alignment) {
    // Maps a column alignment to the index of its option button. For example, alignRight gives 2,
    // the third button; an unknown code gives -1, so the caller leaves the buttons as they are.
    switch (alignment) {
    case grid::alignLeft:
    case grid::alignGeneral:
        return 0;
    case grid::alignCenter:
        return 1;
    case grid::alignRight:
        return 2;
    default:
        return -1;
    }
}

// The reverse of optionOf. Button 1 gives centre and button 2 gives right; button 0, or no button
// checked, gives left. A column saved with general alignment therefore comes back as left.
int alignmentOf(const std::array<QRadioButton*, 3>& options) {
    if (options[1]->isChecked()) return grid::alignCenter;
    if (options[2]->isChecked()) return grid::alignRight;
    return grid::alignLeft;
}

}  // namespace

frmcolfeatures::frmcolfeatures(grid::Grid& grid, datactl::DataControl& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_grid(grid), m_data(data) {
    // Controls are built and wired before Form_Load, which fills the list and sets up the form
    // from them.
    buildControls();
    connectEvents();
    Form_Load();
}

frmcolfeatures::~frmcolfeatures() = default;

void frmcolfeatures::buildControls() {
    setObjectName(QStringLiteral("frmcolfeatures"));
    setWindowTitle(QStringLiteral("Column Features"));
    setModal(true);
    resize(ui::TwipsRect{0, 0, 4700, 6800}.toPixels().size());

    ui::make<QLabel>(this, QStringLiteral("Label1"), {120, 60, 4400, 255}, QStringLiteral("Form Field Names"));
    m_List1 = ui::make<QListWidget>(this, QStringLiteral("List1"), {120, 320, 4400, 1800});
    m_List1->setFlow(QListView::TopToBottom);
    m_List1->setWrapping(true);   // the names run down two columns
    m_List1->setResizeMode(QListView::Adjust);

    auto* column = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), {120, 2180, 4400, 2000});
    ui::make<QLabel>(column, QStringLiteral("Label2"), {120, 180, 1600, 255}, QStringLiteral("Column Title:"));
    m_txtTitle = ui::make<QLineEdit>(column, QStringLiteral("txtTitle"), {1740, 150, 2540, 300});
    ui::setCharacterLimit(m_txtTitle, kTextLimit);
    const char* justify[] = {"Left Justify", "Centre Justify", "Right Justify"};
    auto* titleGroup = new QButtonGroup(this);
    // Each set of three buttons has its own QButtonGroup, so choosing a title alignment does not
    // uncheck the data alignment.
    for (int i = 0; i < 3; ++i) {
        m_optTitle[i] = ui::make<QRadioButton>(column, QStringLiteral("optTitle(%1)").arg(i), {120 + i * 1400, 600, 1380, 300},
                                               QString::fromLatin1(justify[i]));
        titleGroup->addButton(m_optTitle[i]);
    }
    ui::make<QLabel>(column, QStringLiteral("Label3"), {120, 1100, 2200, 255}, QStringLiteral("Column Default Value:"));
    m_txtDefault = ui::make<QLineEdit>(column, QStringLiteral("txtDefault"), {120, 1400, 4160, 300});
    ui::setCharacterLimit(m_txtDefault, kTextLimit);

    auto* data = ui::make<QGroupBox>(this, QStringLiteral("Frame2"), {120, 4260, 4400, 1800}, QStringLiteral("Data"));
    auto* dataGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_optData[i] = ui::make<QRadioButton>(data, QStringLiteral("optData(%1)").arg(i), {120 + i * 1400, 300, 1380, 300},
                                              QString::fromLatin1(justify[i]));
        dataGroup->addButton(m_optData[i]);
    }
    // Data alignment starts at left. The title options stay unchecked until a column with a known
    // alignment is chosen.
    m_optData[0]->setChecked(true);
    const char* switches[] = {"Visible", "Locked", "Wraptext", "Allow focus", "Allow Resizing"};
    // The boxes sit three to a row, in column i % 3 and row i / 3. For example, box 4 (Allow
    // Resizing) lands at left 1520, top 1200.
    for (int i = 0; i < 5; ++i)
        m_chk[i] = ui::make<QCheckBox>(data, QStringLiteral("chkSwitch(%1)").arg(i),
                                       {120 + (i % 3) * 1400, 800 + (i / 3) * 400, 1380, 300}, QString::fromLatin1(switches[i]));

    m_cmdSave = ui::make<QPushButton>(this, QStringLiteral("cmdSave"), {600, 6180, 1400, 420}, QStringLiteral("&Apply"));
    m_cmdExit = ui::make<QPushButton>(this, QStringLiteral("cmdExit"), {2700, 6180, 1400, 420}, QStringLiteral("&Exit"));
    // Neither button takes Enter, so Enter in a text box neither applies nor closes the dialog.
    m_cmdSave->setAutoDefault(false);
    m_cmdExit->setAutoDefault(false);
}

void frmcolfeatures::connectEvents() {
    connect(m_List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The name is stored before List1_Click runs, because chosenColumn reads it there.
        m_chosen = item->text().trimmed();
        List1_Click();
    });
    connect(m_cmdSave, &QPushButton::clicked, this, &frmcolfeatures::cmdSave_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::close);   // Esc closes the dialog too
}

void frmcolfeatures::Form_Load() {
    step([&] { m_grid.setSelStartCol(-1); });
    step([&] { Build_list1(); });
    // m_chosen is still empty here, so no column is found, the fields stay blank and only the
    // pointer is reset.
    List1_Click();
    Reset_pointer();
}

void frmcolfeatures::Build_list1() {
    m_List1->clear();
    dao::Recordset* rs = m_data.Recordset();
    // With no recordset the list stays empty, and no column can be chosen.
    if (!rs) return;
    // The names are read without moving the window's record, so no copy of the recordset is needed.
    for (int i = 0; i < rs->Fields().Count(); ++i) {
        const QString name = rs->Fields(i).Name();
        // Hidden names are matched ignoring case, so a field spelled FLAG is skipped too.
        if (kHiddenFields.contains(name, Qt::CaseInsensitive)) continue;
        m_List1->addItem(name);
    }
}

grid::Column* frmcolfeatures::chosenColumn() const {
    if (m_chosen.isEmpty()) return nullptr;
    // The grid column is looked up by the field name shown. It is null when nothing is chosen or
    // no column has that name, and both handlers then change nothing.
    return m_grid.Columns().find(m_chosen);
}

void frmcolfeatures::List1_Click() {
    grid::Column* c = chosenColumn();
    if (c) {
        m_txtTitle->setText(c->Caption());
        m_txtDefault->setText(c->DefaultValue());
        if (const int o = optionOf(c->HeadAlignment()); o >= 0) m_optTitle[o]->setChecked(true);
        if (const int o = optionOf(c->Alignment()); o >= 0) m_optData[o]->setChecked(true);
        for (QCheckBox* box : m_chk) box->setChecked(false);
        m_chk[chkVisible]->setChecked(c->Visible());
        m_chk[chkLocked]->setChecked(c->Locked());
        m_chk[chkWrap]->setChecked(c->WrapText());
        m_chk[chkFocus]->setChecked(c->AllowFocus());
        m_chk[chkResize]->setChecked(c->AllowSizing());
        // A data width of 0 is no limit.
        ui::setCharacterLimit(m_txtDefault, c->DataWidth());
    }
    Reset_pointer();
}

void frmcolfeatures::cmdSave_Click() {
    grid::Column* c = chosenColumn();
    if (c) {
        // Writes the form back to the chosen column in four steps: caption and default, title
        // alignment, data alignment, then the five switches.
        step([&] {
            c->setCaption(m_txtTitle->text());
            c->setDefaultValue(m_txtDefault->text());
        });
        step([&] { c->setHeadAlignment(alignmentOf(m_optTitle)); });
        step([&] { c->setAlignment(alignmentOf(m_optData)); });
        step([&] {
            c->setVisible(m_chk[chkVisible]->isChecked());
            c->setLocked(m_chk[chkLocked]->isChecked());
            c->setWrapText(m_chk[chkWrap]->isChecked());
            c->setAllowFocus(m_chk[chkFocus]->isChecked());
            c->setAllowSizing(m_chk[chkResize]->isChecked());
        });
    }
    // The pointer is reset whether or not a column was chosen.
    Reset_pointer();
}

}  // namespace core
