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

// A dBase III table of character fields, as an LDS Companion file is one.
inline QByteArray dbaseTable(const QList<QByteArray>& names, const QList<QList<QByteArray>>& records, int width = 20) {
    const int fields = static_cast<int>(names.size());
    const int headerLength = 32 + 32 * fields + 1;
    const int recordLength = 1 + width * fields;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = 126;
    out[2] = 12;
    out[3] = 15;
    const quint32 count = static_cast<quint32>(records.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(count >> (8 * i));
    out[8] = static_cast<char>(headerLength & 0xFF);
    out[9] = static_cast<char>(headerLength >> 8);
    out[10] = static_cast<char>(recordLength & 0xFF);
    out[11] = static_cast<char>(recordLength >> 8);
    for (const QByteArray& name : names) {
        QByteArray d(32, '\0');
        for (int i = 0; i < name.size() && i < 10; ++i) d[i] = name[i];
        d[11] = 'C';
        d[16] = static_cast<char>(width);
        out += d;
    }
    out += '\x0D';
    for (const auto& r : records) {
        out += ' ';
        for (int f = 0; f < fields; ++f) out += r.value(f).leftJustified(width, ' ', true);
    }
    out += '\x1A';
    return out;
}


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
