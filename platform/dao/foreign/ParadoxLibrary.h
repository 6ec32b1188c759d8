#pragma once
// pxlib for the Paradox reader and writer: its header, and one document handle that reports the
// library's errors to us instead of to the terminal and is closed and freed on every path. For the
// layer's own files only.

extern "C" {
#include <paradox.h>
}

#include <QString>

#include <cstdio>

namespace dao::foreign::detail {

struct ParadoxHandle {
    ParadoxHandle();
    ~ParadoxHandle();
    ParadoxHandle(const ParadoxHandle&) = delete;
    ParadoxHandle& operator=(const ParadoxHandle&) = delete;

    pxdoc_t* doc = nullptr;
    std::FILE* file = nullptr;   // the table, opened by us and closed after pxlib let go of it
    bool opened = false;      // a file is open on doc, and PX_close must run
    QString lastError;        // the library's last error, for the failure text
};

}  // namespace dao::foreign::detail
