#pragma once
// Registers the exchange windows with the window factory: the GEDCOM import (Gedimp) and export
// (Gedexp), which the general record window opens on itself while it shows the GEDCOM table; the
// export window (frmexport), which a record window opens on its selection; and the mapping export
// (frmGenmap), which the master index window opens on its selection.

namespace core {
class TallosMod;
class WindowFactory;
}  // namespace core

namespace exchange {

void registerExchangeWindows(core::WindowFactory& windows, core::TallosMod& mod);

}  // namespace exchange
