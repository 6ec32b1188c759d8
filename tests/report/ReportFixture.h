#pragma once
// Shared by the report tests: a folder to work in, rows held in memory, and printing to PDF.

#include "PdfText.h"
#include "TestFolders.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/RowSource.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>

namespace reporttest {

// Saved queries held in memory, by data file and query name.
class MemoryData final : public report::DataAccess {
public:
    struct Query {
        QStringList fields;
        QList<QVariantList> rows;
    };
    QMap<QString, QMap<QString, Query>> files;   // data file -> query name (lower case) -> rows

    std::unique_ptr<report::RowSource> openQuery(const QString& dataFile, const QString& query) override {
        if (!files.contains(dataFile))
            throw report::ReportError(report::errDataFileMissing, "no such data file " + dataFile);
        const auto& queries = files[dataFile];
        if (!queries.contains(query.toLower()))
            throw report::ReportError(report::errQueryMissing, "no such query " + query);
        const Query& q = queries[query.toLower()];
        return std::make_unique<report::MemoryRows>(q.fields, q.rows);
    }
};

// Reads through another MemoryData, so a test can change the rows between prints.
class SharedData final : public report::DataAccess {
public:
    explicit SharedData(MemoryData& data) : m_data(data) {}
    std::unique_ptr<report::RowSource> openQuery(const QString& dataFile, const QString& query) override {
        return m_data.openQuery(dataFile, query);
    }

private:
    MemoryData& m_data;
};

// A temporary data folder that is the current directory, with the component pointed at it.
class ReportTest : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        QDir::setCurrent(path());
        auto data = std::make_unique<MemoryData>();
        m_data = data.get();
        rpt.setDataAccess(std::move(data));
        rpt.DataFiles(0) = file("Gencensus.mdb");
        rpt.PrintDate = QDate(2024, 3, 9);
    }

    void writeFile(const QString& name, const QString& text) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    MemoryData::Query& query(const QString& name, const QString& dataFile = QString()) {
        return m_data->files[dataFile.isEmpty() ? file("Gencensus.mdb") : dataFile][name.toLower()];
    }

    // Prints the report file to a PDF and returns the PDF's text; empty when nothing was printed.
    QString printToPdf(const QString& reportFile, const QString& pdfName = "out.pdf") {
        rpt.ReportFileName = reportFile;
        rpt.Destination = report::Output::File;
        rpt.PrintFileName = file(pdfName);
        const int result = rpt.PrintReport();
        EXPECT_EQ(result, 0) << rpt.LastErrorString().toStdString();
        return QFile::exists(file(pdfName)) ? test::pdfText(file(pdfName)) : QString();
    }

    report::Report rpt;
    MemoryData* m_data = nullptr;
};

}  // namespace reporttest
