#include "files/FolderLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace files {

FolderLock::FolderLock(const QString& folder) : m_folder(folder) {}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);   // closing lets go of the lock
}

bool FolderLock::lock(int waitMs) {
    if (m_locked) return true;
    if (m_fd < 0) m_fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return false;
    QElapsedTimer timer;
    timer.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (timer.elapsed() >= waitMs) return false;
        QThread::msleep(10);
    }
    m_locked = true;
    return true;
}

}  // namespace files
