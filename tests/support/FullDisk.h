#pragma once
// A folder on a full disk, for tests of what a writer does when the disk fills. Where the test may
// mount file systems (as root), the folder is a tmpfs of a few pages that is filled to the last
// byte; elsewhere every write to a file in the folder fails with ENOSPC through the write helper's
// fault hook. Files put there with put() before fill() stay readable either way.

#include "files/ReplaceFile.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace test {

class FullDisk {
public:
    // A disk of the given size where it is mounted.
    explicit FullDisk(qint64 bytes = 256 * 1024);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const;                            // ends in '/'
    QString file(const QString& name) const { return path() + name; }
    bool mounted() const { return m_mounted; }        // a real tmpfs, not an injected fault
    // Writes a file while the disk still has room.
    void put(const QString& name, const QByteArray& bytes);
    // Fills the disk: from here on every write to a file in the folder fails.
    void fill();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::unique_ptr<files::FaultScope> m_fault;
};

}  // namespace test
