/*
 * Gives a test a folder that runs out of space: a tmpfs of the requested size mounted over a
 * temporary folder where mounting succeeds, or else a fault hook that fails writes inside that
 * folder with ENOSPC; fill() picks the route from m_mounted.
 */
#include "FullDisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>

namespace test {

FullDisk::FullDisk(qint64 bytes) {
    const QByteArray where = QFile::encodeName(m_dir.path());
    // Rounded up to whole kilobytes: 1500 bytes gives "size=2k".
    const QByteArray options = "size=" + QByteArray::number((bytes + 1023) / 1024) + "k,mode=0755";
    // Fails without permission to mount, leaving fill() to the fault hook.
    m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

FullDisk::~FullDisk() {
    m_fault.reset();
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString FullDisk::path() const { return m_dir.path() + QLatin1Char('/'); }

void FullDisk::put(const QString& name, const QByteArray& bytes) {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
}

void FullDisk::fill() {
    if (m_mounted) {
        QFile filler(file(QStringLiteral(".filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Unbuffered, so each write reaches the file system and a short one marks it full.
        while (filler.write(block) == block.size()) {
        }
        // The last partial page too, byte by byte.
        while (filler.write("x", 1) == 1) {
        }
        filler.close();
        return;
    }
    // The trailing '/' keeps a sibling such as "DataX" from matching.
    const QString folder = QDir(m_dir.path()).absolutePath() + QLatin1Char('/');
    m_fault = std::make_unique<files::FaultScope>([folder](const QString& target, files::Step step) {
        const bool inside = QDir::cleanPath(QDir(target).absolutePath()).startsWith(folder);
        return inside && step == files::Step::Write ? ENOSPC : 0;
    });
}

}  // namespace test
