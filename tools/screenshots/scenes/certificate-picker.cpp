// The Scottish marriage certificate with the person picker that leaving the groom's name opens:
// the picker filled with the groom's references and his name split into forenames and surname.
//
// The picker is modal, so the picture is taken while it is up (from inside its own event loop) and
// handed to the tool as a frameless window at the same place on the screen.

#include "../Scene.h"
#include "MainProgram.h"
#include "core/Family.h"
#include "core/TallosMod.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "records/certificates/CertTyping.h"
#include "records/certificates/CertWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

QWidget* certificatePicker(screenshots::Stage& stage) {
    const screenshots::MainProgram program = screenshots::startMainProgram(stage, true);
    if (!program.window) return nullptr;
    core::TallosMod& mod = *program.mod;
    if (!mod.Find_control_row(QStringLiteral("SM"))) return nullptr;
    {
        auto db = dao::OpenDatabase(mod.Data_folder + mod.rsControl->Fields(QStringLiteral("Db")).Value().toString());
        const QString table = mod.rsControl->Fields(QStringLiteral("Tb")).Value().toString();
        db->Execute(QStringLiteral("INSERT INTO [%1] (Uniquekey, Whenmarried, Forename, Surname, Familyref, Personalref, "
                                   "Forename1, Surname1, Year, Parish, County) VALUES (900210, '14 June 1887', "
                                   "'James Alexander', 'McLean', 'MCL-04', 'MCL-04.2', 'Agnes', 'O''Brien', '1887', "
                                   "'Govan', 'LKS')")
                        .arg(table));
    }
    auto* window = qobject_cast<certs::CertWindow*>(
        certs::CertWindow::open(mod, *certs::tableForCode(QStringLiteral("SM")), QStringLiteral("SM"), program.window->mdiArea()));
    if (!window) return nullptr;
    screenshots::Stage::wait(800);

    // The groom's name is entered and left by Tab; the picker comes up once the focus has settled.
    QPixmap shot;
    QRect place = program.window->frameGeometry();
    QTimer::singleShot(1500, window, [&] {
        auto* picker = qobject_cast<core::Family*>(QApplication::activeModalWidget());
        if (!picker) return;
        if (QScreen* screen = program.window->screen())
            shot = screen->grabWindow(0, place.x(), place.y(), place.width(), place.height());
        if (shot.isNull()) shot = program.window->grab();
        picker->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    QWidget* groom = window->box(QStringLiteral("Text1(3)"));
    groom->setFocus();
    screenshots::Stage::wait(200);
    QWidget* next = window->box(QStringLiteral("Text1(4)"));
    next->setFocus();
    screenshots::Stage::wait(2500);
    if (shot.isNull()) return nullptr;

    auto& photo = stage.keep(std::make_unique<QLabel>());
    photo.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    photo.setPixmap(shot);
    photo.setGeometry(QRect(place.topLeft(), shot.size() / shot.devicePixelRatio()));
    photo.show();
    return &photo;
}

const bool added = screenshots::addScene(QStringLiteral("certificate-picker.png"),
                                         QStringLiteral("a Scottish marriage certificate with the person picker opened on leaving the groom's name"),
                                         certificatePicker);

}  // namespace
