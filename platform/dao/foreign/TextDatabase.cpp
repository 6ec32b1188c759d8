#include "TextDatabase.h"

#include "CsvTable.h"

#include <QDir>
#include <QFileInfo>

namespace dao::foreign {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

const QStringList kTextSuffixes = {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("tab"), QStringLiteral("asc")};
}  // namespace

std::unique_ptr<TextDatabase> TextDatabase::open(const QString& name, const QString& connect) {
    return std::unique_ptr<TextDatabase>(new TextDatabase(name, connect, databaseFolder(name)));
}

QStringList TextDatabase::tableNames() const { return tableFiles(m_folder, kTextSuffixes); }

QString TextDatabase::fileOf(const QString& table) const {
    const QStringList files = tableNames();
    QStringList hashed;
    for (QString file : files) {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) file[dot] = QLatin1Char('#');
        hashed << file;
    }
    const qsizetype at = fileNamed({&files, &hashed}, table);
    return at < 0 ? QString() : files[at];
}

std::unique_ptr<ForeignTable> TextDatabase::openTable(const QString& name) const {
    const QString file = fileOf(name);
    if (file.isEmpty()) throw makeError(errObjectNotFound, kSource, {name});
    return CsvTable::open(QDir(m_folder).filePath(file), file);
}

}  // namespace dao::foreign
