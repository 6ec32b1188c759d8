#pragma once
// Fixture of the export and mapping-export tests: a fresh data folder with the master database
// open, records of the civil-registration indexes written through the engine, and the export
// window made on a form code as a record window makes it.

#include "ScriptedDialogs.h"
#include "core/ModuleFixture.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "exchange/frmexport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace exporttest {

// One index record; an empty text is written as Null.
struct IndexRow {
    const char* year;
    int quarter;
    const char* surname;
    const char* forename;
    const char* third;      // births: the mother's forename; deaths: the age; marriages: unused
    const char* maiden;     // births: the mother's maiden name
    const char* district;
    const char* volume;
    const char* page;
    const char* notes = "";
};

class ExportTest : public test::OpenModuleFixture {
protected:
    static QVariant textOrNull(const char* text) { return *text ? QVariant(QString::fromUtf8(text)) : QVariant(); }

    void seed(const QString& table, std::initializer_list<IndexRow> rows) {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Gencivil.mdb"));
        auto rs = db->OpenRecordset(table, dao::dbOpenDynaset);
        int key = 1;
        for (const IndexRow& r : rows) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Uniquekey")) = key++;
            rs->Fields(QStringLiteral("Year")) = textOrNull(r.year);
            rs->Fields(QStringLiteral("Quarter")) = r.quarter;
            rs->Fields(QStringLiteral("Surname")) = textOrNull(r.surname);
            rs->Fields(QStringLiteral("Forename")) = textOrNull(r.forename);
            if (table == QLatin1String("BirthIndex")) {
                rs->Fields(QStringLiteral("MotherForename")) = textOrNull(r.third);
                rs->Fields(QStringLiteral("MotherMaidenname")) = textOrNull(r.maiden);
            } else if (table == QLatin1String("DeathIndex")) {
                rs->Fields(QStringLiteral("Age")) = textOrNull(r.third);
            }
            rs->Fields(QStringLiteral("RegistrationDistrict")) = textOrNull(r.district);
            rs->Fields(QStringLiteral("Volume")) = textOrNull(r.volume);
            rs->Fields(QStringLiteral("Page")) = textOrNull(r.page);
            rs->Fields(QStringLiteral("Notes")) = textOrNull(r.notes);
            rs->Update();
        }
    }

    // The window as a record window makes it: the Control row on its form code, then the selection.
    std::unique_ptr<exchange::frmexport> open(const QString& code, const QString& selection = QString()) {
        EXPECT_TRUE(mod().Find_control_row(code)) << code.toStdString();
        auto w = std::make_unique<exchange::frmexport>(mod());
        w->Selectrange = selection;
        w->show();
        QApplication::processEvents();
        return w;
    }

    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString status(QWidget& w) { return child<QLabel>(w, "Panel1")->text(); }
    static bool exportEnabled(QWidget& w) { return child<QPushButton>(w, "cmdRETRY")->isEnabled(); }

    // Clicks a field of the field list by its name.
    static void pick(exchange::frmexport& w, const QString& field) {
        auto* list = child<QListWidget>(w, "Listfields");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == field) return w.Listfields_Click(i);
        ADD_FAILURE() << "no field " << field.toStdString();
    }
    // Clicks a conversion type by its list text, the file dialog answered with path (or cancelled).
    void choose(exchange::frmexport& w, const QString& text, const QString& path) {
        if (path.isEmpty()) dialogs().cancelNext();
        else dialogs().fileNext(path);
        auto* list = child<QListWidget>(w, "lstTypes");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text) return w.lstTypes_Click(i);
        ADD_FAILURE() << "no type " << text.toStdString();
    }
    QString folder(const QString& name) {
        const QString f = file(name);
        QDir().mkpath(f);
        return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
    }
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

}  // namespace exporttest
