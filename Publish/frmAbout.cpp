#include "Publish/frmAbout.h"

#include "Publish/AboutTexts.h"
#include "Publish/frmPublish.h"
#include "core/WebPages.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace publish {

namespace {

const char* const kAuthorFields[] = {"Reguser", "Regaddress", "Regtele", "Regfax", "Regemail"};

QLabel* label(QWidget* parent, const QString& name, ui::TwipsRect place, const QString& text = QString()) {
    auto* l = ui::make<QLabel>(parent, name, place);
    l->setText(text);
    return l;
}

}  // namespace

// ---- frmAuthor --------------------------------------------------------------------------------

frmAuthor::frmAuthor(frmPublish& main)
    : QDialog(&main, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_main(main) {
    setObjectName(QStringLiteral("frmAuthor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About the Author"));
    buildControls();
    Form_Load();
    setHelpTopic(this, QStringLiteral("author"));
}

void frmAuthor::buildControls() {
    setFixedSize(ui::TwipsRect{0, 0, 4800, 4440}.toPixels().size());
    auto* heading = label(this, QStringLiteral("Label1"), {120, 120, 4560, 285}, QStringLiteral("This index was produced by"));
    heading->setAlignment(Qt::AlignCenter);
    labAuthor[0] = label(this, QStringLiteral("labAuthor(0)"), {120, 480, 4560, 285});
    labAuthor[0]->setAlignment(Qt::AlignCenter);
    QFont bold = labAuthor[0]->font();
    bold.setBold(true);
    labAuthor[0]->setFont(bold);
    labAuthor[1] = label(this, QStringLiteral("labAuthor(1)"), {120, 840, 4560, 1080});
    labAuthor[1]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labAuthor[1]->setWordWrap(true);
    const char* captions[] = {"Telephone:", "Fax:", "Email:"};
    for (int i = 0; i < 3; ++i) {
        const int top = 2040 + i * 360;
        label(this, QStringLiteral("Label%1").arg(i + 2), {120, top, 1080, 285}, QString::fromLatin1(captions[i]));
        labAuthor[i + 2] = label(this, QStringLiteral("labAuthor(%1)").arg(i + 2), {1260, top, 3420, 285});
    }
    auto* credit = label(this, QStringLiteral("lblCredit"), {0, 3960, 4800, 480},
                         QStringLiteral("using Tallyhold II - ") + kSlogan);
    credit->setAlignment(Qt::AlignCenter);
    setLightYellowGround(credit);
}

void frmAuthor::Form_Load() {
    for (int i = 0; i < 5; ++i) {
        try {
            dao::Recordset* rs = m_main.Data2().Recordset();
            if (rs) labAuthor[i]->setText(rs->Fields(QLatin1String(kAuthorFields[i])).Value().toString());
        } catch (const dao::DaoError&) {
            // No author row to read: the label stays empty, as for a field without value.
        }
    }
}

// ---- frmTallyhold -----------------------------------------------------------------------------

frmTallyhold::frmTallyhold(QWidget* owner) : QDialog(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmTallyhold"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Tallyhold II"));
    buildControls();
    setHelpTopic(this, QStringLiteral("about"));
}

void frmTallyhold::buildControls() {
    resize(ui::TwipsRect{0, 0, 6600, 4200}.toPixels().size());
    auto* picture = ui::make<QLabel>(this, QStringLiteral("Picture1"), {240, 240, 1500, 1500});
    picture->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, stop:1 #8fb3d9);"
                                          "border: 1px solid #5a5a5a;"));
    auto* description = label(this, QStringLiteral("lblDescription"), {1980, 240, 4380, 1800}, kProductDescription);
    description->setWordWrap(true);
    label(this, QStringLiteral("lblContact1"), {1980, 2160, 4380, 285}, kContactLine1);
    label(this, QStringLiteral("lblContact2"), {1980, 2520, 4380, 285}, core::kHomePage);
    auto* cmdUrl = ui::make<QPushButton>(this, QStringLiteral("cmdUrl"), {240, 3120, 6120, 495});
    cmdUrl->setText(QStringLiteral("click here for the Tallyhold Home Page on the Web"));
    cmdUrl->setToolTip(QStringLiteral("You must be connected to the internet."));
    connect(cmdUrl, &QPushButton::clicked, this, &frmTallyhold::cmdUrl_Click);
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void frmTallyhold::cmdUrl_Click() {
    ui::MsgBox(QStringLiteral("Connection to the Internet is required"), ui::vbOKOnly | ui::vbInformation,
               QStringLiteral("Accessing the world wide web"));
    Run_program(core::kHomePage);
}

}  // namespace publish
