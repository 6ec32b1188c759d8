#pragma once
// Helpers of the zip component's tests: files with known contents, a raw archive writer for
// archives no tool would make, the Info-ZIP and 7-Zip programs as peers, and an event recorder.

#include "QtPrinters.h"
#include "support/TestFolders.h"
#include "zip/ZipComponent.h"
#include "zip/ZipEvents.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>


namespace ziptest {

// Bytes that deflate well, and bytes that do not (fixed seed, so every run sees the same data).
QByteArray textBytes(qint64 size, quint32 seed = 1);
QByteArray randomBytes(qint64 size, quint32 seed = 1);

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
void setModified(const QString& path, const QDateTime& when);

quint32 crc32(const QByteArray& bytes);

// One stored entry of a raw archive; externalAttributes with madeBy's high byte 3 are Unix modes.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    quint32 externalAttributes = 0;
    quint16 madeBy = 20;
    QByteArray before;   // bytes that stand before the local header and belong to no entry
};
// A plain archive of stored entries with local headers, central directory and end record.
QByteArray rawArchive(const std::vector<RawEntry>& entries);

struct ToolRun {
    int exitCode = -1;
    QString output;
};
// Runs a program (zip, unzip, zipinfo, 7z) in folder and waits for it; its standard output goes
// to outputFile when one is named.
ToolRun runTool(const QString& program, const QStringList& args, const QString& folder, const QString& outputFile = {});

// Records every event; handlers can be given to answer Replace and Newdisk or to act mid-operation.
class Recorder : public archive::ZipEvents {
public:
    struct Listed {
        QString name;
        qint64 size;
        qint64 packed;
        QString time;
        int ratio;
    };
    struct Skipped {
        QString name;
        int reason;
    };
    std::vector<QString> begun;            // "Adding <name> <size>", "Extracting ...", ...
    std::vector<Listed> listed;
    std::vector<Skipped> skipped;
    std::vector<int> status;
    std::vector<int> global;
    std::vector<QString> replaceAsked;
    std::vector<int> newdiskAsked;

    std::function<void(const QString& event, const QString& name)> onBegin;
    std::function<void(const QString& name, int& cmd)> onReplace;
    std::function<void(int disk, QString& location)> onNewdisk;

    void Adding(const QString& FileName, qint64 size) override { begin("Adding", FileName, size); }
    void Updating(const QString& FileName, qint64 size) override { begin("Updating", FileName, size); }
    void Extracting(const QString& FileName, qint64 size) override { begin("Extracting", FileName, size); }
    void Testing(const QString& FileName, qint64 size) override { begin("Testing", FileName, size); }
    void Deleting(const QString& FileName) override { begin("Deleting", FileName, -1); }
    void Fixing(const QString& FileName) override { begin("Fixing", FileName, -1); }
    void Status(int Completion) override { status.push_back(Completion); }
    void GlobalStatus(int CompletionBytes) override { global.push_back(CompletionBytes); }
    void Listing(const QString& FileName, qint64 size, qint64 PSize, const QString& FTime, int Ratio) override {
        listed.push_back({FileName, size, PSize, FTime, Ratio});
    }
    void SkippingFile(const QString& FileName, int Reason) override { skipped.push_back({FileName, Reason}); }
    void Replace(const QString& Origname, int& Cmd) override {
        replaceAsked.push_back(Origname);
        if (onReplace) onReplace(Origname, Cmd);
    }
    void Newdisk(int DiskNumber, QString& Location) override {
        newdiskAsked.push_back(DiskNumber);
        if (onNewdisk) onNewdisk(DiskNumber, Location);
    }

    QStringList listedNames() const;
    bool began(const QString& event, const QString& name) const;

private:
    void begin(const QString& event, const QString& name, qint64 size) {
        begun.push_back(event + QLatin1Char(' ') + name + (size >= 0 ? QLatin1Char(' ') + QString::number(size) : QString()));
        if (onBegin) onBegin(event, name);
    }
};

// A temporary folder with an empty "src" folder, a component on an archive there and a recorder
// attached to it: the common ground of the component's tests.
class ComponentTest : public test::TempFolderTest {
protected:
    explicit ComponentTest(QString archiveName = QStringLiteral("test.zip")) : m_archiveName(std::move(archiveName)) {}
    void SetUp() override {
        TempFolderTest::SetUp();
        QDir().mkpath(file("src"));
        zip.setEvents(&events);
        zip.setZipFilename(file(m_archiveName));
    }
    QString src(const QString& name) const { return file("src/" + name); }
    // Writes a file below "src" (making its folders) and gives its path.
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = src(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, bytes);
        return path;
    }
    archive::Result addFiles(const QStringList& paths, archive::AddMode mode = archive::AddMode::Add) {
        for (const QString& p : paths) zip.addFileToProcess(p);
        return zip.add(mode);
    }
    QStringList listNames() {
        events.listed.clear();
        EXPECT_EQ(zip.list(), archive::Result::Success);
        return events.listedNames();
    }

    archive::ZipComponent zip;
    Recorder events;

private:
    QString m_archiveName;
};

}  // namespace ziptest
