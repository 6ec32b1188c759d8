#include "ZipTestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <random>

namespace ziptest {

QByteArray textBytes(qint64 size, quint32 seed) {
    static const char* const words[] = {"parish", "register", "baptism", "burial", "marriage", "census", "Smith",
                                        "O'Brien", "1851", "Yorkshire", "witness", "father", "mother", "spinster"};
    std::mt19937 rng(seed);
    QByteArray out;
    out.reserve(int(size));
    while (out.size() < size) {
        out.append(words[rng() % (sizeof(words) / sizeof(words[0]))]);
        out.append(rng() % 9 == 0 ? '\n' : ' ');
    }
    out.truncate(int(size));
    return out;
}

QByteArray randomBytes(qint64 size, quint32 seed) {
    std::mt19937 rng(seed);
    QByteArray out(int(size), '\0');
    for (qint64 i = 0; i < size; ++i) out[int(i)] = char(rng() & 0xFF);
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

namespace {

void le16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void le32(QByteArray& out, quint32 v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

}  // namespace

QByteArray rawArchive(const std::vector<RawEntry>& entries) {
    QByteArray out, directory;
    const quint16 dosTime = (12 << 11) | (30 << 5);
    const quint16 dosDate = ((2020 - 1980) << 9) | (6 << 5) | 15;
    for (const RawEntry& e : entries) {
        out.append(e.before);
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(e.data);
        le32(out, 0x04034b50);
        le16(out, 20);
        le16(out, 0);
        le16(out, 0);
        le16(out, dosTime);
        le16(out, dosDate);
        le32(out, crc);
        le32(out, quint32(e.data.size()));
        le32(out, quint32(e.data.size()));
        le16(out, quint32(e.name.size()));
        le16(out, 0);
        out.append(e.name);
        out.append(e.data);

        le32(directory, 0x02014b50);
        le16(directory, e.madeBy);
        le16(directory, 20);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, dosTime);
        le16(directory, dosDate);
        le32(directory, crc);
        le32(directory, quint32(e.data.size()));
        le32(directory, quint32(e.data.size()));
        le16(directory, quint32(e.name.size()));
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le16(directory, 0);
        le32(directory, e.externalAttributes);
        le32(directory, offset);
        directory.append(e.name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, quint32(entries.size()));
    le16(out, quint32(entries.size()));
    le32(out, quint32(directory.size()));
    le32(out, directoryOffset);
    le16(out, 0);
    return out;
}

ToolRun runTool(const QString& program, const QStringList& args, const QString& folder, const QString& outputFile) {
    QProcess p;
    p.setWorkingDirectory(folder);
    if (outputFile.isEmpty()) p.setProcessChannelMode(QProcess::MergedChannels);
    else p.setStandardOutputFile(outputFile);
    p.start(program, args);
    ToolRun run;
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) {
        run.output = QStringLiteral("could not run ") + program;
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromLocal8Bit(p.readAll());
    return run;
}

QStringList Recorder::listedNames() const {
    QStringList names;
    for (const auto& l : listed) names << l.name;
    return names;
}

bool Recorder::began(const QString& event, const QString& name) const {
    for (const QString& b : begun)
        if (b == event + QLatin1Char(' ') + name || b.startsWith(event + QLatin1Char(' ') + name + QLatin1Char(' '))) return true;
    return false;
}

}  // namespace ziptest
