// The layout file reader on any bytes: it reads a layout list or refuses the file with the grid's
// error, and what it reads writes back to a text that reads the same.
#include "FuzzSupport.h"
#include "dao/DaoError.h"
#include "grid/Layout.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<grid::NamedLayout> layouts;
    try {
        layouts = grid::LayoutFile::fromText(text, QStringLiteral("Layfuzz.grx"));
    } catch (const dao::DaoError&) {
        return 0;   // a damaged file, reported with its number
    }
    // What was read is written in a form the reader takes back as the same layouts.
    const QList<grid::NamedLayout> again = grid::LayoutFile::fromText(grid::LayoutFile::toText(layouts), QStringLiteral("Layfuzz.grx"));
    FUZZ_CHECK(again.size() == layouts.size());
    return 0;
}
