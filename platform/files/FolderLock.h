#pragma once
// A lock on a folder between programs: the system's advisory lock on the folder itself, so it
// needs no file of its own and goes with the process that holds it, however that process ends.
// One program takes it around work that must not meet another's (the swap of a restore); a lock
// that can be taken at once on a folder a program made for its own work tells that the program
// which made it is gone.

#include <QString>

namespace files {

class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();   // lets go
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock, waiting up to waitMs for a holder to let go; false when the folder cannot be
    // opened or the holder keeps it longer.
    bool lock(int waitMs = 0);
    bool locked() const { return m_locked; }

private:
    QString m_folder;
    int m_fd = -1;
    bool m_locked = false;
};

}  // namespace files
