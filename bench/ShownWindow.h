#pragma once
// A record window as the benchmarks of its commands open it: on the module's record type (its
// Control row found before), at a size on the offscreen platform, shown and activated as the user
// opens it, and kept (not deleted on close) so that the benchmark can look at it after closing it.

#include "core/TallosMod.h"

#include <QSize>

#include <memory>

namespace bench {

template <typename Window>
std::unique_ptr<Window> showWindow(core::TallosMod& mod, QSize size = QSize(1000, 600)) {
    auto window = std::make_unique<Window>(mod);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(size);
    window->show();
    window->Form_Activate();
    return window;
}

}  // namespace bench
