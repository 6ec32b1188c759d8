#include "exchange/frmGenmap.h"

#include "exchange/LostCharacters.h"

#include "core/ErrorInfo.h"
#include "core/ErrorText.h"
#include "core/Files.h"
#include "core/Messages.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/Sql.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "dao/foreign/SelectInto.h"
#include "files/ReplaceFile.h"
#include "records/SourceTypeInfo.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"
#include "ui/Twips.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace exchange {

namespace {
const QString kApp = QStringLiteral("Tallosii");
const QString kSection = QStringLiteral("Utility");
const QString kKey = QStringLiteral("Genmap");
}  // namespace

const QString frmGenmap::kCaption = QStringLiteral("Link to Genmap UK");
const QString frmGenmap::kDefaultProgram = QStringLiteral("C:\\Program files\\Genmap\\Genmap.EXE");

QString frmGenmap::dbfFileFor(const QString& path) {
    return core::Get_path(path, 0) + core::Get_file(path, -1) + QStringLiteral(".dbf");
}

frmGenmap::frmGenmap(core::TallosMod& mod, QWidget* parent) : QDialog(parent) {
    buildControls();
    // The record database and table are those of the Control row current now.
    core::step([&] {
        if (!mod.rsControl) return;
        const records::SourceTypeInfo info = records::Master_control(*mod.rsControl, mod.Data_folder);
        m_database = info.Database;
        m_table = info.Tb;
    });
    Form_Load();
}

frmGenmap::~frmGenmap() = default;

void frmGenmap::buildControls() {
    setObjectName(QStringLiteral("frmGenmap"));
    setWindowTitle(kCaption);
    setFixedSize(ui::TwipsRect{0, 0, 6600, 3900}.toPixels().size());
    auto* frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), {120, 60, 6360, 1020}, QStringLiteral("Path to the GenMap program"));
    m_TxtpathtoGenMap = ui::make<QLineEdit>(frame1, QStringLiteral("TxtpathtoGenMap"), {120, 300, 6120, 315});
    ui::make<QLabel>(frame1, QStringLiteral("Label1"), {120, 660, 6120, 255}, QStringLiteral("Click on the box to change the path."));
    auto* frame2 = ui::make<QGroupBox>(this, QStringLiteral("Frame2"), {120, 1140, 6360, 1020}, QStringLiteral("Path to your dBase IV database"));
    m_txtdBasepath = ui::make<QLineEdit>(frame2, QStringLiteral("txtdBasepath"), {120, 300, 6120, 315});
    ui::make<QLabel>(frame2, QStringLiteral("Label2"), {120, 660, 6120, 255}, QStringLiteral("Click on the box to change the path."));
    m_cmdRun = ui::make<QPushButton>(this, QStringLiteral("cmdRun"), {1200, 2340, 1800, 420}, QStringLiteral("&Run Export"));
    m_cmdGenmap = ui::make<QPushButton>(this, QStringLiteral("cmdGenmap"), {3600, 2340, 1800, 420}, QStringLiteral("&Run Genmap"));
    m_StatusBar1 = ui::make<QStatusBar>(this, QStringLiteral("StatusBar1"), {0, 3120, 6600, 420});
    m_StatusBar1->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_StatusBar1);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_StatusBar1->addWidget(m_panel1, 1);

    m_TxtpathtoGenMap->installEventFilter(this);
    m_txtdBasepath->installEventFilter(this);
    connect(m_cmdRun, &QPushButton::clicked, this, [this] { cmdRUN_Click(); });
    connect(m_cmdGenmap, &QPushButton::clicked, this, [this] { cmdGenmap_Click(); });
}

bool frmGenmap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_txtdBasepath) txtdBasepath_Click();
        else if (watched == m_TxtpathtoGenMap) TxtpathtoGenMap_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void frmGenmap::setStatus(const QString& text) { m_panel1->setText(text); }

void frmGenmap::Form_Load() {
    setStatus(QStringLiteral("Waiting...."));
    m_txtdBasepath->setText(core::withSlash(QDir::currentPath()) + QStringLiteral("Tallosii.dbf"));
    core::step([&] { m_TxtpathtoGenMap->setText(ui::GetSetting(kApp, kSection, kKey, kDefaultProgram)); });
}

void frmGenmap::txtdBasepath_Click() {
    const QString current = QDir::currentPath();
    core::step([&] {
        ui::CommonDialog dialog;
        dialog.DialogTitle = QStringLiteral("Save dBase Database");
        dialog.Filter = QStringLiteral("Xbase (*.dbf)|*.dbf");
        dialog.ShowReadOnlyBox = false;
        dialog.FileName = QStringLiteral("Tallosii.dbf");
        dialog.DefaultExt = QStringLiteral(".dbf");
        const bool chosen = dialog.ShowSave();
        QDir::setCurrent(current);
        // A cancel leaves the path as it was: the dialog then holds only the bare default name.
        if (chosen) m_txtdBasepath->setText(dialog.FileName);
    });
    QDir::setCurrent(current);
}

void frmGenmap::TxtpathtoGenMap_Click() {
    const QString current = QDir::currentPath();
    // A cancel, like any failure here, ends the steps silently and saves nothing.
    core::step([&] {
        ui::CommonDialog dialog;
        dialog.DialogTitle = QStringLiteral("Location of Genmap(2).exe");
        // The program may be a script or a program without an extension that starts it.
        dialog.Filter = QStringLiteral("GenMap(2) (*.exe)|*.exe|All Files (*)|*");
        dialog.ShowReadOnlyBox = false;
        dialog.FileName = QStringLiteral("GenMap.exe");
        if (!dialog.ShowOpen()) return;
        QDir::setCurrent(current);
        m_TxtpathtoGenMap->setText(dialog.FileName);
        ui::SaveSetting(kApp, kSection, kKey, dialog.FileName);
    });
    QDir::setCurrent(current);
}

void frmGenmap::cmdRUN_Click() { Run_export(m_txtdBasepath->text().trimmed()); }

void frmGenmap::Run_export(const QString& path) {
    setStatus(QStringLiteral("Opening dBase IV database"));
    try {
        const QString folder = core::Get_path(path, 0);
        const QString name = core::Get_file(path, -1);
        const QString file = dbfFileFor(path);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) throw dao::makeError(dao::errInvalidPath, QStringLiteral("DAO.Database"), {folder.isEmpty() ? path : folder});
        auto db = dao::OpenDatabase(m_database, false, true);
        setStatus(QStringLiteral("Exporting data into table Tallyhold"));
        // The table is made in a folder of its own beside the file and then put in the old one's
        // place, so that only the .dbf written is replaced, and only once it is whole.
        QTemporaryDir scratch(core::withSlash(folder) + QStringLiteral(".tallyhold-genmap-XXXXXX"));
        if (!scratch.isValid()) throw dao::DaoError(core::errPathFileAccess, QStringLiteral("The file %1 could not be written (%2)").arg(file, scratch.errorString()), QStringLiteral("TallosII"));
        dao::foreign::ExportTarget target{QStringLiteral("dBase IV"), scratch.path(), name};
        const QString select = QStringLiteral("Select Year, Place, County from ") + m_table + QLatin1Char(' ') + Selectrange;
        // dBase IV holds only Windows-1252: a place in another script is not turned into '?'
        // without the user's word.
        const dao::foreign::CharacterLoss loss = dao::foreign::charactersLost(*db, select);
        if (loss.values > 0 && !askLostCharacters(loss, QStringLiteral("dBase IV"))) {
            setStatus(QStringLiteral("Waiting...."));
            return;
        }
        dao::foreign::selectInto(*db, select, target);
        db->Close();
        const QString written = QDir(scratch.path()).filePath(name + QStringLiteral(".dbf"));
        if (!files::renameOver(written, file))
            throw dao::DaoError(core::errPathFileAccess, QStringLiteral("The file %1 could not be written (%2)").arg(file, QString::fromLocal8Bit(std::strerror(errno))), QStringLiteral("TallosII"));
        setStatus(QStringLiteral("Finished...."));
    } catch (const std::exception&) {
        const core::ErrorInfo e = core::ErrorInfo::fromCurrent();
        setStatus(QStringLiteral("ERROR   ERROR  ERROR"));
        core::Show_error_box(e, QStringLiteral("Export error"));
        setStatus(QStringLiteral("Finished...."));
    }
}

void frmGenmap::cmdGenmap_Click() {
    const QString program = m_TxtpathtoGenMap->text();
    if (!QFileInfo(program).isFile()) {
        ui::MsgBox(QStringLiteral("GenMap can not be found at this \r\n") + program + QStringLiteral("\r\nLocation"), ui::vbInformation,
                   QStringLiteral("GenMap UK"));
        return;
    }
    // Started on its own, not waited for, with no arguments.
    if (!ui::StartProgram(program, {}, core::Get_path(program, 0))) {
        const dao::DaoError e = core::runtimeError(core::errInvalidProcedureCall);
        ui::MsgBox(core::Str(e.number) + QLatin1Char(' ') + e.description, ui::vbCritical, QStringLiteral("GenMap UK"));
        return;
    }
    close();
}

}  // namespace exchange
