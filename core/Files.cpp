#include "core/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace core {

QString Get_path(const QString& path, int withoutSlash) {
    const int slash = path.lastIndexOf('/');
    if (slash < 0) return QString();
    QString result = path.left(slash + 1);
    if (withoutSlash != 0 && result.endsWith('/')) result.chop(1);
    return result;
}

QString Get_file(const QString& path, int withoutExtension) {
    const int slash = path.lastIndexOf('/');
    if (slash < 0) return QString();
    QString result = path.mid(slash + 1);
    if (withoutExtension != 0) {
        const int dot = result.indexOf('.');
        if (dot >= 0) result.truncate(dot);
    }
    return result;
}

QString withSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

QString findFile(const QString& folder, const QString& name) {
    const QString dir = withSlash(folder);
    if (name.isEmpty() || name.contains('/') || QFileInfo::exists(dir + name)) return dir + name;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir + entry;
    return dir + name;
}

bool isPlainFileName(const QString& name) {
    static const QRegularExpression bad(QStringLiteral("[/\\\\\\x00-\\x1f]"));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(bad);
}

}  // namespace core
