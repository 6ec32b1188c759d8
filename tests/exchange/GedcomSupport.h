#pragma once
// What the GEDCOM tests share: a sink that keeps the individuals in memory and a progress that
// never aborts (or aborts after a number of lines) and keeps the echoed text.

#include "exchange/GedcomImport.h"

#include <QList>
#include <QString>

namespace test {

class MemorySink : public exchange::GedcomRecordSink {
public:
    void start(exchange::GedcomPerson& person) override {
        person.set(QStringLiteral("Uniquekey"), QString::number(++m_key));
    }
    void save(const exchange::GedcomPerson& person) override { people << person; }
    // The person with that identifier ("@I1@"), or an empty one.
    exchange::GedcomPerson byId(const QString& id) const {
        for (const auto& p : people)
            if (p.id == id) return p;
        return {};
    }
    QList<exchange::GedcomPerson> people;

private:
    int m_key = 0;
};

class RecordingProgress : public exchange::GedcomProgress {
public:
    void bytesRead(qint64 done, qint64 total) override {
        last = done;
        this->total = total;
        ++lines;
    }
    bool aborted() override { return abortAfter >= 0 && lines > abortAfter; }
    void echo(const QString& text) override { echoed += text; }
    QString echoed;
    qint64 last = 0, total = 0;
    int lines = 0;
    int abortAfter = -1;
};

// Reads a file through passes 1 to 4 into a memory sink.
inline MemorySink importAll(exchange::GedcomImport& gedcom, const QString& correspondent = QStringLiteral("ABC")) {
    RecordingProgress progress;
    gedcom.readHeader(progress);
    gedcom.readStores(progress);
    gedcom.readFamilies(progress);
    MemorySink sink;
    gedcom.readIndividuals(sink, correspondent, progress);
    return sink;
}

}  // namespace test
