#include "ParadoxLibrary.h"

#include <mutex>

namespace dao::foreign::detail {

namespace {
void keepError(pxdoc_t*, int level, const char* message, void* data) {
    if (level == PX_Warning || !data) return;
    static_cast<ParadoxHandle*>(data)->lastError = QString::fromLocal8Bit(message ? message : "");
}
}  // namespace

ParadoxHandle::ParadoxHandle() {
    static std::once_flag booted;
    std::call_once(booted, [] { PX_boot(); });
    doc = PX_new3(keepError, nullptr, nullptr, nullptr, this);
}

ParadoxHandle::~ParadoxHandle() {
    if (doc) {
        if (opened) PX_close(doc);
        PX_delete(doc);
    }
    if (file) std::fclose(file);
}

}  // namespace dao::foreign::detail
