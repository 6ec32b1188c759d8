#pragma once
// The record windows that the main window opens by name.

class QMdiArea;

namespace core {
class TallosMod;
class WindowFactory;
}  // namespace core

namespace records {

// Registers the general record window under `frmGrid`, and under the names of the record types
// whose own windows are not built yet (the certificate windows, banns, 1754 to 1837 marriages and
// the address book), so that each of them opens on its table until its own window arrives; and the
// master index window under `frmMast`, which opens them.
void registerRecordWindows(core::WindowFactory& windows, core::TallosMod& mod, QMdiArea* area);

}  // namespace records
