#pragma once
// A migration run stopped at the point where a copied record has been stored: the run's new and old
// records and the grid's Control row are set by the test, the new master is open, and the entries
// the builders write are read back as one text each.

#include "DataFolderTest.h"
#include "ScriptedDialogs.h"

#include "Migrate/Engine.h"
#include "Migrate/MasterIndexBuilders.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "dao/Workspace.h"

#include <QVariantMap>

namespace test {

// The window as the run sees it: one Control row.
class OneRowHost : public migrate::Host {
public:
    QVariantMap row;
    void setStatus(const QString&) override {}
    void showCount(std::int32_t) override {}
    void setAbortEnabled(bool) override {}
    bool relativeTicked() const override { return false; }
    bool firstRow() override { return true; }
    bool nextRow() override { return false; }
    QString rowColumn(const QString& name) const override { return row.value(name).toString(); }
    void pumpEvents() override {}
};

// An old record: fields by name, Null where the map holds an invalid value.
class MapRows : public migrate::OldRows {
public:
    explicit MapRows(const QVariantMap& values) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            m_fields.push_back({it.key(), dao::dbText, 50});
            m_values << it.value();
        }
    }
    bool next() override { return false; }
    const std::vector<migrate::OldField>& fields() const override { return m_fields; }
    QVariant value(int field) const override { return m_values.value(field); }

private:
    std::vector<migrate::OldField> m_fields;
    QVariantList m_values;
};

class BuilderTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine.New_folder = dataFolder();
        migrate::Open_new_master(engine);
    }
    void TearDown() override {
        engine.rsNew.reset();
        engine.dbNew.reset();
        migrate::Close_master(engine);
        DataFolderTest::TearDown();
    }

    // The grid row of a form code, as the new master's Control table holds it.
    QVariantMap controlRow(const QString& code) {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Control WHERE Code = ") + dao::quote(code),
                                    dao::dbOpenSnapshot);
        QVariantMap row;
        if (!rs->isEOF())
            for (auto& f : rs->Fields()) row.insert(f.Name(), f.Value());
        return row;
    }

    // Stores a record of a form code as the copy leaves it (every text field empty unless given;
    // an invalid value stores Null) and runs the builder dispatch on it.
    void index(const QString& code, const QVariantMap& fields, const QVariantMap& oldFields = {},
               const QVariantMap& rowOverride = {}) {
        host.row = controlRow(code);
        for (auto it = rowOverride.begin(); it != rowOverride.end(); ++it) host.row.insert(it.key(), it.value());
        ASSERT_FALSE(host.row.isEmpty()) << code.toStdString();
        engine.rsNew.reset();
        engine.dbNew = dao::OpenDatabase(dataFolder() + host.row.value("Db").toString());
        engine.rsNew = engine.dbNew->OpenRecordset(host.row.value("Tb").toString(), dao::dbOpenTable);
        engine.rsNew->AddNew();
        auto& all = engine.rsNew->Fields();
        for (int i = 1; i < all.Count(); ++i)
            if (all[i].Type() == dao::dbText || all[i].Type() == dao::dbMemo) all[i] = QString();
        for (auto it = fields.begin(); it != fields.end(); ++it) engine.rsNew->Fields(it.key()) = it.value();
        engine.rsNew->Update();
        engine.rsNew->setBookmark(engine.rsNew->LastModified());
        engine.rsOld = std::make_unique<MapRows>(oldFields);
        migrate::Master_index(engine, code);
    }

    // Every entry of the master index in the order written: the sixteen values joined by "|" in
    // the order Participant, Tag, Surname, Forename, Maidenname, Age, CalculatedBirthYear, Place,
    // Familyref, Personalref, Relative, Year, County, Uniquekey, Sourcetype, Formcode.
    QStringList entries() {
        auto db = dao::OpenDatabase(dataFolder() + QStringLiteral("Ruravar.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenSnapshot);
        QStringList out;
        const char* order[] = {"Participant", "Tag",      "Surname",     "Forename", "Maidenname", "Age",
                               "CalculatedBirthYear",     "Place",       "Familyref", "Personalref", "Relative",
                               "Year",        "County",   "Uniquekey",   "Sourcetype", "Formcode"};
        while (!rs->isEOF()) {
            QStringList values;
            for (const char* f : order) {
                const QVariant v = rs->Fields(QLatin1String(f)).Value();
                values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
            }
            out << values.join(QLatin1Char('|'));
            rs->MoveNext();
        }
        return out;
    }

    OneRowHost host;
    migrate::Engine engine{host};
};

}  // namespace test
