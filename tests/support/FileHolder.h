#pragma once
// Another program that holds a file open: this test program started again on one helper test,
// which opens the file, says so with "<file>.ready" and keeps it until "<file>.release" appears.
//
//     TEST(Helper, HoldOpen) { test::holdWhileAsked("HOLD_FILE", [](const QString& f) { return dao::OpenDatabase(f); }); }
//     test::FileHolder other("Helper.HoldOpen", "HOLD_FILE", path);   // returns once the file is held
//     ...
//     other.release();                                                 // returns once it has let go

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace test {

inline bool waitForFile(const QString& path, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path) && timer.elapsed() < ms) QThread::msleep(20);
    return QFile::exists(path);
}

inline void touchFile(const QString& path) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.close();
}

// Starts this program on one helper test, with the given settings in its environment.
inline std::unique_ptr<QProcess> startHelper(const char* test, const std::map<QString, QString>& settings) {
    auto helper = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : settings) env.insert(name, value);
    helper->setProcessEnvironment(env);
    helper->setProcessChannelMode(QProcess::ForwardedChannels);
    helper->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    return helper;
}

// The body of the helper test: skipped unless started by a FileHolder; open() returns what keeps
// the file open for as long as it lives.
template <typename Open>
void holdWhileAsked(const char* variable, Open open) {
    const QString target = qEnvironmentVariable(variable);
    if (target.isEmpty()) GTEST_SKIP() << "only run as the helper process of another test";
    auto held = open(target);
    touchFile(target + QStringLiteral(".ready"));
    waitForFile(target + QStringLiteral(".release"), 60000);
}

class FileHolder {
public:
    FileHolder(const char* helperTest, const char* variable, QString file) : m_file(std::move(file)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variable), m_file);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=") + QString::fromLatin1(helperTest)});
        m_holding = waitForFile(m_file + QStringLiteral(".ready"));
    }
    ~FileHolder() { release(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // Whether the other program has the file open.
    bool holding() const { return m_holding; }
    // The other program's process.
    qint64 processId() const { return m_process.processId(); }
    // Tells the other program to let go and waits until it has ended.
    void release() {
        if (m_process.state() == QProcess::NotRunning) return;
        touchFile(m_file + QStringLiteral(".release"));
        m_process.waitForFinished(30000);
        QFile::remove(m_file + QStringLiteral(".ready"));
        QFile::remove(m_file + QStringLiteral(".release"));
    }

private:
    QString m_file;
    QProcess m_process;
    bool m_holding = false;
};

}  // namespace test
