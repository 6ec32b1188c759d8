#pragma once
// Repair of a damaged archive. Normal repair reads each entry where the central directory says it
// is when the directory is whole; else it walks the chain of local headers from the start and
// rebuilds the central directory from them, stopping where the chain breaks. Aggressive repair also
// searches past damaged bytes for further local headers. Only entries whose data reads back with
// the right size and CRC are kept (entries that cannot be checked, being encrypted or packed by a
// method we cannot unpack, are kept when their extent is sound). Every entry lost is reported. The
// repaired archive replaces the original only once it is whole on the disk and reads back good
// through libzip; the original stays beside it as name.original.zip until the user deletes it.

#include "zip/ZipResult.h"

#include <QString>

namespace archive {
class ZipEvents;
}

namespace archive::repair {

// Fixing for every entry begun, SkippingFile for every entry dropped, Status and GlobalStatus as it
// goes; abort is looked at between reads. FilesSkipped when entries were dropped, ArchiveCorrupted
// when nothing could be saved or the result does not test good. keptOriginal, when given, receives
// the path the original was kept under once the repaired archive has replaced it.
Result repairArchive(const QString& path, bool aggressive, ZipEvents& events, const bool& abort, QString* keptOriginal = nullptr);

}  // namespace archive::repair
