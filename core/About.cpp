#include "core/About.h"

#include "core/Messages.h"
#include "core/TallosMod.h"
#include "core/Version.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "ui/Twips.h"
#include "ui/TextLimit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {

namespace {

const QString kUserTable = QStringLiteral("Masteruser");

}  // namespace

const std::array<const char*, 5>& About::userFields() {
    static const std::array<const char*, 5> kFields{"Reguser", "Regaddress", "Regtele", "Regfax", "Regemail"};
    return kFields;
}

About::About(TallosMod& mod, QWidget* parent) : QDialog(parent), m_mod(mod) {
    setObjectName(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsToPixels(6900), ui::twipsToPixels(6300));
    buildControls();
    Form_Load();
}

void About::buildControls() {
    ui::make<QLabel>(this, QStringLiteral("lblTitle"), {240, 180, 6400, 400});
    ui::make<QLabel>(this, QStringLiteral("lblVersion"), {240, 600, 6400, 285});
    auto* folder = ui::make<QLabel>(this, QStringLiteral("lblFolder"), {240, 960, 6400, 285});
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* frame = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), {240, 1380, 6400, 3900},
                                      QStringLiteral("Registered user"));
    const char* const captions[] = {"Name", "Address", "Telephone", "Fax", "Email"};
    int top = 300;
    for (int i = 0; i < 5; ++i) {
        ui::make<QLabel>(frame, QStringLiteral("Label1(%1)").arg(i), {120, top + 30, 1200, 285},
                         QString::fromLatin1(captions[i]));
        const QString name = QString::fromLatin1(userFields()[i]);
        if (i == 1) {
            auto* box = ui::make<QPlainTextEdit>(frame, name, {1380, top, 4800, 1100});
            m_boxes[i] = box;
            top += 1200;
        } else {
            auto* box = ui::make<QLineEdit>(frame, name, {1380, top, 4800, 315});
            ui::setCharacterLimit(box, 50);
            m_boxes[i] = box;
            top += 420;
        }
    }
    auto* update = ui::make<QPushButton>(frame, QStringLiteral("cmdUpdate"), {4380, top + 60, 1800, 420},
                                         QStringLiteral("&UPDATE"));
    connect(update, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    auto* ok = ui::make<QPushButton>(this, QStringLiteral("cmdOK"), {2400, 5460, 2100, 600}, QStringLiteral("&OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void About::Form_Load() {
    setWindowTitle(productName() + QStringLiteral(" from ") + companyName());
    findChild<QLabel*>(QStringLiteral("lblTitle"))->setText(productName());
    findChild<QLabel*>(QStringLiteral("lblVersion"))
        ->setText(QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    findChild<QLabel*>(QStringLiteral("lblFolder"))->setText(m_mod.App_folder);
    if (!m_mod.dbMaster) return;
    try {
        auto rs = m_mod.dbMaster->OpenRecordset(kUserTable, dao::dbOpenTable);
        if (rs->isEOF()) return;
        for (int i = 0; i < 5; ++i) {
            const QVariant v = rs->Fields(QString::fromLatin1(userFields()[i])).Value();
            if (auto* line = qobject_cast<QLineEdit*>(m_boxes[i])) line->setText(v.toString());
            else static_cast<QPlainTextEdit*>(m_boxes[i])->setPlainText(v.toString());
        }
    } catch (const dao::DaoError& e) {
        Show_error_box(ErrorInfo::from(e), windowTitle());
    }
}

QString About::valueOf(int field) const {
    if (auto* line = qobject_cast<QLineEdit*>(m_boxes[field])) return line->text();
    return static_cast<QPlainTextEdit*>(m_boxes[field])->toPlainText();
}

void About::cmdUpdate_Click() {
    if (!m_mod.dbMaster) return;
    try {
        auto rs = m_mod.dbMaster->OpenRecordset(kUserTable, dao::dbOpenTable);
        // The table holds one row; a folder that lost it gets it back.
        if (rs->isEOF()) rs->AddNew();
        else rs->Edit();
        try {
            for (int i = 0; i < 5; ++i) {
                // An empty box is stored as Null, as a bound box does.
                const QString text = valueOf(i);
                rs->Fields(QString::fromLatin1(userFields()[i])).setValue(text.isEmpty() ? QVariant() : QVariant(text));
            }
            rs->Update();
        } catch (...) {
            rs->CancelUpdate();
            throw;
        }
    } catch (const dao::DaoError& e) {
        Show_error_box(ErrorInfo::from(e), windowTitle());
    }
}

void showAbout(TallosMod& mod, QWidget* parent) {
    About box(mod, parent);
    if (parent) box.move(parent->geometry().center() - QPoint(box.width() / 2, box.height() / 2));
    box.exec();
}

}  // namespace core
