#pragma once
// Registers the printing windows with the window factory: the report designer (frmQprint), which
// the general record window and the master index window open from their Print menu on their own
// record type.

namespace core {
class TallosMod;
class WindowFactory;
}  // namespace core

namespace printing {

void registerPrintingWindows(core::WindowFactory& windows, core::TallosMod& mod);

}  // namespace printing
