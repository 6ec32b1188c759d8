#include "Publish/frmSplash.h"

#include "Publish/AboutTexts.h"
#include "core/Version.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace publish {

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmSplash"));
    buildControls();
    Form_Load();
}

void frmSplash::buildControls() {
    setFixedSize(ui::TwipsRect{0, 0, 7380, 4245}.toPixels().size());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    auto label = [this](const char* name, ui::TwipsRect place, int points, bool bold) {
        auto* l = ui::make<QLabel>(this, QString::fromLatin1(name), place);
        QFont f = font();
        f.setPointSize(points);
        f.setBold(bold);
        l->setFont(f);
        return l;
    };
    auto* picture = ui::make<QLabel>(this, QStringLiteral("imgLogo"), {240, 360, 2055, 3255});
    picture->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1f4e79, stop:1 #8fb3d9);"
                                          "border: 1px solid #5a5a5a;"));
    lblCompanyProduct = label("lblCompanyProduct", {2640, 600, 4500, 420}, 14, true);
    lblCompanyProduct->setText(QStringLiteral("Tallyhold II"));
    lblProductName = label("lblProductName", {2640, 1140, 4500, 600}, 20, true);
    lblPlatform = label("lblPlatform", {5400, 2280, 1740, 360}, 12, true);
    lblPlatform->setText(QStringLiteral("32-Bit"));
    lblPlatform->setAlignment(Qt::AlignRight);
    lblVersion = label("lblVersion", {4440, 2700, 2700, 300}, 10, true);
    lblVersion->setAlignment(Qt::AlignRight);
    lblCompany = label("lblCompany", {2640, 3480, 4500, 300}, 8, false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(4000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::Form_Load() {
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(core::kVersionMajor).arg(core::kVersionMinor).arg(core::kVersionRevision));
    lblProductName->setText(kProductName);
    lblCompany->setText(kCompanyName);
    Timer1->start();
}

void frmSplash::Timer1_Timer() { endSplash(); }

void frmSplash::Form_KeyPress() { endSplash(); }

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Every key ends the splash, Esc included.
    event->accept();
    Form_KeyPress();
}

void frmSplash::endSplash() {
    if (m_ended) return;
    m_ended = true;
    Timer1->stop();
    // Hidden rather than closed first, so that the program does not take the splash for its last
    // window and end before the main window is up.
    hide();
    if (Ended) Ended();
    close();
}

}  // namespace publish
