/*
 * Opens a Jet database file as a dao foreign database whose tables are read row by row.
 * JetForeignDatabase opens the file once and shares it with every JetTable it hands out. Each
 * table fetches its field list and row count up front, then serves rows through a forward-only
 * reader. registerJetFiles installs openAsForeign as the dao reader for these files.
 */
#include "JetDatabase.h"

#include "JetFile.h"

namespace jet {

namespace {
const QString kSource = QStringLiteral("DAO.Database");

// A table read forward; asking for an earlier row reads the table again from its start.
class JetTable : public dao::foreign::ForeignTable {
public:
    JetTable(std::shared_ptr<JetFile> file, QString name)
        : m_file(std::move(file)), m_name(std::move(name)), m_fields(m_file->fields(m_name)), m_rows(m_file->rowCount(m_name)) {}

    QString name() const override { return m_name; }
    const std::vector<FieldInfo>& fields() const override { return m_fields; }
    long rowCount() const override { return m_rows; }
    QVariantList row(long index) const override {
        // An index out of range gives an empty list instead of an error.
        if (index < 0 || index >= m_rows) return {};
        // The reader only moves forward, so a first read, or a row before the current one, starts
        // a new reader at -1. For example, reading row 2 after row 5 calls next three times, and
        // reading row 5 after row 3 calls it twice.
        if (!m_reader || index < m_at) {
            m_reader = m_file->read(m_name);
            m_at = -1;
        }
        while (m_at < index) {
            // A reader that ends before the row count says it should is reported as the table not
            // being found.
            if (!m_reader->next()) throw dao::makeError(dao::errObjectNotFound, kSource, {m_name});
            ++m_at;
        }
        QVariantList values;
        for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) values << m_reader->value(i);
        return values;
    }

private:
    std::shared_ptr<JetFile> m_file;
    QString m_name;
    std::vector<FieldInfo> m_fields;
    long m_rows = 0;
    mutable std::unique_ptr<TableReader> m_reader;
    mutable long m_at = -1;   // the row the reader stands on
};

class JetForeignDatabase : public dao::foreign::ForeignDatabase {
public:
    explicit JetForeignDatabase(const QString& path) : ForeignDatabase(path, QString()), m_file(JetFile::open(path)) {}
    QStringList tableNames() const override { return m_file->tableNames(); }
    std::unique_ptr<dao::foreign::ForeignTable> openTable(const QString& name) const override {
        const QStringList names = m_file->tableNames();
        // The table is opened under the name as the file spells it, not as it was asked for.
        if (const qsizetype at = dao::foreign::fileNamed({&names}, name); at >= 0) return std::make_unique<JetTable>(m_file, names[at]);
        throw dao::makeError(dao::errObjectNotFound, kSource, {name});
    }

private:
    std::shared_ptr<JetFile> m_file;
};
}  // namespace

std::unique_ptr<dao::foreign::ForeignDatabase> openAsForeign(const QString& path) { return std::make_unique<JetForeignDatabase>(path); }

void registerJetFiles() { dao::foreign::registerJetFileReader(&openAsForeign); }

}  // namespace jet
