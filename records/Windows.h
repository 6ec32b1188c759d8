#pragma once
// The record windows that the main window opens by name.

class QMdiArea;

namespace core {
class TallosMod;
class WindowFactory;
}  // namespace core

namespace records {

// Registers the general record window under `frmGrid`; the ten certificate windows and the address
// book's window under their names (certs::registerCertificateWindows); and the master index window
// under `frmMast`, which opens them.
// Also sets the module's completion of a save that a stopped program left half done.
void registerRecordWindows(core::WindowFactory& windows, core::TallosMod& mod, QMdiArea* area);

// Sets the module's completion of a half-done save (core/PendingSave.h) to the record windows' own.
void registerSaveCompletion(core::TallosMod& mod);

}  // namespace records
