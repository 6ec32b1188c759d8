#pragma once
// The zip component: one archive named by the zip file name, worked on by operations that return a
// result code and raise ZipEvents while they run. Split (multi-disk) archives are read and written
// in the layout name.z01, name.z02, ..., name.zip.
//
// Every operation works on the files to process that were set before it and empties that list when
// it ends, so each operation sees only its own names. Writing always goes through a temporary file
// beside the archive, which replaces the archive only when the operation succeeds.

#include "zip/ZipResult.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace archive {

class ZipEvents;

class ZipComponent {
public:
    ZipComponent();
    ~ZipComponent();
    ZipComponent(const ZipComponent&) = delete;
    ZipComponent& operator=(const ZipComponent&) = delete;

    // --- Settings -------------------------------------------------------------------------------
    // The archive worked on; empty means no archive is open.
    QString zipFilename() const;
    void setZipFilename(const QString& path);

    // Full paths (add) or stored entry names (delete, extract, test), each followed by a carriage
    // return. Names of files to add may end in a wildcard pattern (Gen*.mdb, matched without regard
    // to case) or name a folder, which is added with everything under it. Stored names may use '\'
    // or '/' between folders and may hold * and ?. Empty means every entry for extract and test.
    QString filesToProcess() const;
    void setFilesToProcess(const QString& list);
    void addFileToProcess(const QString& pathOrName);   // appends the name and a carriage return

    // Where extract writes; empty means the current folder. Made when it does not exist.
    QString targetFolder() const;
    void setTargetFolder(const QString& folder);

    // 0 stores, 1 to 9 deflate from fastest to best. Starts at 6.
    int compressionLevel() const;
    void setCompressionLevel(int level);

    // Multi-disk mode: split archives may be read, and every archive written is split into volumes
    // of volumeSize() bytes. Clear disks: add starts a new archive, removing every volume of the old
    // one, instead of adding to it. Both start off.
    bool multidiskMode() const;
    void setMultidiskMode(bool on);
    bool clearDisks() const;
    void setClearDisks(bool on);

    // Kept for the windows that read it; writing goes through a temporary file either way. Starts on.
    bool useTempFile() const;
    void setUseTempFile(bool on);

    // Set to true (typically from an event handler) to stop the running operation, which then
    // returns Result::Aborted and leaves the archive as it was. Cleared when an operation starts.
    bool abort() const;
    void setAbort(bool on);

    // Entries in the archive named by the zip file name; 0 when there is none or it cannot be read.
    qint64 entryCount() const;

    // What extract does with files that exist already. Starts at Overwrite::Ask.
    Overwrite overwrite() const;
    void setOverwrite(Overwrite mode);

    // Off (the start): a file named in the files to process is stored under its file name alone,
    // and a folder under its own name and the paths below it. On: under its full path without the
    // leading '/'.
    bool preservePaths() const;
    void setPreservePaths(bool on);

    // Size of each volume written in multi-disk mode, in bytes: 0 for no limit, else at least
    // 65536. Starts just under 4 GiB, so every volume fits a FAT32 disk.
    qint64 volumeSize() const;
    void setVolumeSize(qint64 bytes);

    // The handler of the events; not owned. nullptr (the start) raises nothing.
    void setEvents(ZipEvents* events);

    // --- Operations -----------------------------------------------------------------------------
    Result add(AddMode mode);
    Result list();
    Result deleteFiles();
    Result test();
    Result updateZipDate();      // sets the archive file's date to that of its newest entry
    Result extract(int option = 0);
    Result fix(bool aggressive); // rebuilds the archive from its local headers
    // Where the last fix kept the archive as it was before (name.original.zip); empty when the
    // fix wrote nothing.
    QString keptOriginal() const;

    static constexpr qint64 kMinimumVolumeSize = 65536;
    static constexpr qint64 kDefaultVolumeSize = 4294967296LL - 65536;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace archive
