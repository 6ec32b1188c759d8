#pragma once
// The guides' sources under docs/guides/ and what they hold.

#include "GuideText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace guides {

struct GuideFile {
    QString name;  // the file name, "User Manual.md"
    GuideText text;
};

inline QString guidesSourceFolder() { return QStringLiteral(TALLYHOLD_SOURCE_DIR "/docs/guides/"); }

inline QList<GuideFile> guideFiles() {
    QList<GuideFile> files;
    const QDir dir(guidesSourceFolder());
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        files << GuideFile{name, readGuide(QString::fromUtf8(f.readAll()))};
    }
    return files;
}

}  // namespace guides
