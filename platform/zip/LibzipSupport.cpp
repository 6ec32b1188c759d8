/*
 * Maps libzip error codes to the component's Result values, and exposes a JoinedArchive to libzip
 * as a readable, seekable source through a callback. The callback keeps its read position and last
 * error in a heap state object. The source owns that object once it is created, and frees it when
 * libzip sends ZIP_SOURCE_FREE.
 */
#include "detail/LibzipSupport.h"

#include "SplitArchive.h"

#include <cerrno>

namespace archive::lz {

// The system error is consulted only for temp-file and write-side failures, where ENOSPC turns the
// result into DiskFull.
Result resultOf(const zip_error_t* error) {
    const int systemError = zip_error_code_system(error);
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_OK: return Result::Success;
    case ZIP_ER_NOENT: return Result::ArchiveNotFound;
    case ZIP_ER_NOZIP: return Result::ArchiveCorrupted;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        return Result::InconsistentArchive;
    case ZIP_ER_MULTIDISK: return Result::MultidiskNotEnabled;
    case ZIP_ER_MEMORY: return Result::OutOfMemory;
    case ZIP_ER_CANCELLED: return Result::Aborted;
    case ZIP_ER_TMPOPEN: return systemError == ENOSPC ? Result::DiskFull : Result::CreateError;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_EOF:
        return Result::ReadError;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
        return systemError == ENOSPC ? Result::DiskFull : Result::WriteError;
    default: return Result::ReadWriteError;
    }
}

// Wraps a bare libzip code in a temporary zip_error_t so that resultOf's mapping applies; fini
// releases it.
Result resultOfCode(int zipError) {
    zip_error_t error;
    zip_error_init_with_code(&error, zipError);
    const Result r = resultOf(&error);
    zip_error_fini(&error);
    return r;
}

namespace {

// joined is not owned and must outlive the source. pos is the next read offset. error is what
// ZIP_SOURCE_ERROR hands back to libzip.
struct JoinedState {
    split::JoinedArchive* joined = nullptr;
    zip_uint64_t pos = 0;
    zip_error_t error;
};

zip_int64_t joinedCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* s = static_cast<JoinedState*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Reopening always starts reading from offset 0.
        s->pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // A short read is passed on as is. A negative count becomes a ZIP_ER_READ error with EIO.
        const qint64 n = s->joined->read(qint64(s->pos), static_cast<char*>(data), qint64(length));
        if (n < 0) {
            zip_error_set(&s->error, ZIP_ER_READ, EIO);
            return -1;
        }
        s->pos += zip_uint64_t(n);
        return n;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        // Returns null and sets error when length is too small for a zip_stat_t. Only the size is
        // reported valid.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(s->joined->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, length);
    // The last command libzip sends, so the state is freed here.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Resolves the requested offset against the current position and total size, and fails
        // when the result falls outside the data.
        const zip_int64_t pos = zip_source_seek_compute_offset(s->pos, zip_uint64_t(s->joined->size()), data, length, &s->error);
        if (pos < 0) return -1;
        s->pos = zip_uint64_t(pos);
        return 0;
    }
    case ZIP_SOURCE_TELL: return zip_int64_t(s->pos);
    case ZIP_SOURCE_SUPPORTS:
        // Commands outside this list reach the default case and fail as unsupported.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace

// On success the source owns state. If creation fails the callback never runs, so state is
// released here.
zip_source_t* joinedSource(split::JoinedArchive& joined, zip_error_t* error) {
    auto* state = new JoinedState;
    state->joined = &joined;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function_create(joinedCallback, state, error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

}  // namespace archive::lz
