#pragma once
// The zip library behind guards: archives and entry files that close on every path, the mapping
// of its errors to our result codes, and a read source over a joined split archive.

#include "zip/ZipResult.h"

#include <zip.h>

#include <memory>

namespace archive::split {
class JoinedArchive;
}

namespace archive::lz {

struct ArchiveDiscard {
    void operator()(zip_t* za) const {
        if (za) zip_discard(za);
    }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;

struct FileClose {
    void operator()(zip_file_t* f) const {
        if (f) zip_fclose(f);
    }
};
using FilePtr = std::unique_ptr<zip_file_t, FileClose>;

Result resultOf(const zip_error_t* error);
Result resultOfCode(int zipError);

// A seekable read source over joined; joined must outlive every archive opened on the source.
zip_source_t* joinedSource(split::JoinedArchive& joined, zip_error_t* error);

}  // namespace archive::lz
