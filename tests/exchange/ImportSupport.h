#pragma once
// Fixture of the import tests: a fresh data folder with the master database open, files written
// into the test's folder, the import window opened on a record type, and the rows a table holds.

#include "RecordsFixture.h"

#include "dao/Constants.h"
#include "dao/Field.h"
#include "exchange/import/frmimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace importtest {

class ImportTest : public recordstest::RecordWindowTest {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The window on a record type, as a record window opens it after positioning the Control row.
    std::unique_ptr<exchange::frmimport> window(const QString& code) {
        EXPECT_TRUE(mod().Find_control_row(code));
        auto w = std::make_unique<exchange::frmimport>(mod());
        w->show();
        return w;
    }
    template <typename T>
    T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString panel1(QWidget& w) { return child<QLabel>(w, "Panel1")->text(); }
    QString panel2(QWidget& w) { return child<QLabel>(w, "Panel2")->text(); }
    QStringList items(QWidget& w, const char* list) {
        QStringList out;
        auto* l = child<QListWidget>(w, list);
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    // The rows of a table in key order, each as its fields' values joined by '|'.
    QStringList rows(const QString& code, const QString& table, const QStringList& fields) {
        auto db = recordDb(code);
        auto rs = db->OpenRecordset(QStringLiteral("Select * from [") + table + QStringLiteral("] order by Uniquekey"), dao::dbOpenSnapshot);
        QStringList out;
        for (; !rs->isEOF(); rs->MoveNext()) {
            QStringList parts;
            for (const QString& f : fields) parts << rs->Fields(f).Value().toString();
            out << parts.join(QLatin1Char('|'));
        }
        return out;
    }
};

}  // namespace importtest
