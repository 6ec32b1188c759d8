#include "exchange/Windows.h"

#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/WindowFactory.h"
#include "exchange/Gedexp.h"
#include "exchange/Gedimp.h"
#include "exchange/import/frmimport.h"
#include "exchange/frmGenmap.h"
#include "exchange/frmexport.h"
#include "records/ExchangeCaller.h"
#include "records/SourceTypeInfo.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace exchange {

namespace {

// Shows a GEDCOM window modally on the record window's own recordset. The window leaves the program
// folder current after its file dialog; the data folder is made current again once it has closed.
template <typename Window>
void showOn(core::TallosMod& mod, QWidget* caller) {
    records::ExchangeCaller* window = records::exchangeCaller(caller);
    if (!window || !window->Data1()) return;
    {
        Window dialog(mod, *window->Data1(), caller);
        dialog.exec();
    }
    QDir::setCurrent(mod.Data_folder);
}

// Positions the shared Control row on the calling record window's type, as the windows made from it
// read their record type there.
void positionControlRow(core::TallosMod& mod, QWidget* caller, const QString& fallback) {
    QString code = fallback;
    if (records::ExchangeCaller* window = records::exchangeCaller(caller); window && !window->SourceTypeInfo().Code.isEmpty())
        code = window->SourceTypeInfo().Code;
    core::step([&] { mod.Find_control_row(code); });
}

QString selectionOf(QWidget* caller) {
    records::ExchangeCaller* window = records::exchangeCaller(caller);
    return window ? window->selection() : QString();
}

// The export window, modal on its caller's selection (the caller has put the Control row on its own
// type); afterwards the data folder is the current directory again and the data-changed flag is
// cleared.
void showExport(core::TallosMod& mod, QWidget* caller) {
    {
        frmexport window(mod, caller);
        window.Selectrange = selectionOf(caller);
        window.exec();
    }
    QDir::setCurrent(mod.Data_folder);
    mod.Clear_data_changed();
}

// The mapping export, modeless and centred on the screen, on the master index window's selection.
void showGenmap(core::TallosMod& mod, QWidget* caller) {
    positionControlRow(mod, caller, QStringLiteral("MS"));
    auto* window = new frmGenmap(mod, caller ? caller->window() : nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->Selectrange = selectionOf(caller);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
}

}  // namespace

void registerExchangeWindows(core::WindowFactory& windows, core::TallosMod& mod) {
    windows.addForCaller(QStringLiteral("Gedimp"), [&mod](QWidget* caller) { showOn<Gedimp>(mod, caller); });
    windows.addForCaller(QStringLiteral("Gedexp"), [&mod](QWidget* caller) { showOn<Gedexp>(mod, caller); });
    // The import window on the record type of the Control row, which the caller has positioned;
    // the caller is handed the keys of the rows imported.
    windows.addForCaller(QStringLiteral("frmimport"), [&mod](QWidget* caller) {
        frmimport window(mod, caller);
        window.exec();
        if (records::ExchangeCaller* into = records::exchangeCaller(caller)) into->recordsImported(window.importedKeys());
    });
    windows.addForCaller(QStringLiteral("frmexport"), [&mod](QWidget* caller) { showExport(mod, caller); });
    windows.addForCaller(QStringLiteral("frmGenmap"), [&mod](QWidget* caller) { showGenmap(mod, caller); });
}

}  // namespace exchange
