#pragma once
// Split archives: the volumes name.z01, name.z02, ... and last name.zip, each holding a stretch of
// one archive whose headers name the volume and the offset within it. The zip library reads plain
// archives only, so a split archive is read through JoinedArchive, which presents its volumes as one
// plain archive with a rewritten central directory, and written by splitting a plain archive.

#include "ZipFormat.h"
#include "zip/ZipResult.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace archive::split {

// The file of volume n (from 1) of the split archive whose last volume is zipPath: name.z01, ...
QString volumeName(const QString& zipPath, int n);

// Every name.zNN beside zipPath, from .z01 up to the first one missing.
QStringList existingVolumes(const QString& zipPath);

// The volumes of one split archive, in order, the last being the .zip file.
class VolumeSet {
public:
    void append(const QString& path);
    int count() const { return int(m_volumes.size()); }
    qint64 size(int disk) const { return m_volumes[size_t(disk)].size; }
    QString path(int disk) const { return m_volumes[size_t(disk)].path; }
    QStringList paths() const;
    // Reads len bytes from offset of volume disk, going on into the volumes after it.
    bool read(int disk, qint64 offset, char* buffer, qint64 length);

private:
    struct Volume {
        QString path;
        qint64 size = 0;
        std::unique_ptr<QFile> file;
    };
    std::vector<Volume> m_volumes;
};

// A split archive seen as one plain archive: the volumes' data, less the split signature, followed
// by a central directory whose offsets count from the start of that data.
class JoinedArchive {
public:
    // Reads the central directory through the volumes; end is the last volume's end record.
    Result open(VolumeSet volumes, const format::EndRecord& end);
    qint64 size() const { return m_size; }
    // Reads from pos; the count read, 0 at the end, -1 on a read error.
    qint64 read(qint64 pos, char* buffer, qint64 length);
    // Writes the whole plain archive to path.
    bool writeTo(const QString& path);

private:
    struct Segment {
        qint64 start = 0;    // position in the joined archive
        qint64 length = 0;
        int disk = -1;       // -1: the bytes are m_directory
        qint64 offset = 0;   // position in the volume
    };
    VolumeSet m_volumes;
    std::vector<Segment> m_segments;
    QByteArray m_directory;
    qint64 m_size = 0;
};

// Splits the plain archive plainPath into volumes of volumeSize bytes, written to new files beside
// zipPath; volumeTemps receives them in order, the last one to become the .zip file.
Result splitArchive(const QString& plainPath, const QString& zipPath, qint64 volumeSize, QStringList& volumeTemps);

}  // namespace archive::split
