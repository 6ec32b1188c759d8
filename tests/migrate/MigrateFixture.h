#pragma once
// A version-1 installation made in the test's folder (in our engine's format), beside a fresh
// version-2 data folder that is the current directory, and the migration window over both.

#include "DataFolderTest.h"
#include "ScriptedDialogs.h"

#include "Migrate/frmMigrate.h"
#include "dao/Database.h"
#include "dao/Workspace.h"

#include <QBuffer>
#include <QImage>
#include <QVariantList>

namespace test {

// The bytes of a PNG file of a picture of that size, in one colour.
inline QByteArray pngBytes(QSize size, Qt::GlobalColor colour = Qt::darkBlue) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class MigrateTest : public DataFolderTest {
protected:
    QString oldFolder() const { return file(QStringLiteral("Old/")); }

    // A database of the old installation with one table and its rows.
    void oldTable(const QString& db, const QString& table, const QString& columns, const QList<QVariantList>& rows) {
        QDir().mkpath(oldFolder());
        const QString path = oldFolder() + db;
        auto d = QFileInfo::exists(path) ? dao::OpenDatabase(path) : dao::CreateDatabase(path);
        d->Execute(QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, columns));
        for (const auto& row : rows) {
            QStringList marks;
            for (int i = 0; i < row.size(); ++i) marks << QStringLiteral("?");
            d->Execute(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(table, marks.join(',')), row);
        }
    }
    // The old master's Control rows: code, database, table, description.
    void oldControl(const QList<QStringList>& rows) {
        QList<QVariantList> values;
        for (const auto& r : rows) values << QVariantList{r[0], r[1], r[2], r[3]};
        oldTable(QStringLiteral("Ruravar.mdb"), QStringLiteral("Control"),
                 QStringLiteral("[Code] TEXT(3), [Db] TEXT(50), [Tb] TEXT(50), [Description] TEXT(50)"), values);
    }
    std::unique_ptr<migrate::frmMigrate> window() {
        auto w = std::make_unique<migrate::frmMigrate>();
        w->setOldFolder(oldFolder());
        return w;
    }
    // The rows of a new table, ordered by key, as maps of field to value.
    QList<QVariantMap> newRows(const QString& db, const QString& table, const QString& order = QStringLiteral("Uniquekey")) {
        auto d = dao::OpenDatabase(dataFolder() + db, false, true);
        auto rs = d->OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(table, order), dao::dbOpenSnapshot);
        QList<QVariantMap> out;
        while (!rs->isEOF()) {
            QVariantMap row;
            for (auto& f : rs->Fields()) row.insert(f.Name(), f.Value());
            out << row;
            rs->MoveNext();
        }
        return out;
    }
};

}  // namespace test
