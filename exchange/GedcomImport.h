#pragma once
// GedcomImport: the reader behind the GEDCOM import window, with no widgets.
//
// The file is read in four passes, each from its first line:
//   1 readHeader      echoes the header, finds the GEDCOM version, counts the level-0 records of
//                     each kind and adds the statistics at the trailer;
//   2 readStores      collects the text of every SOUR, REPO and NOTE record into the source store;
//   3 readFamilies    collects the marriage date, place and source of every FAM record;
//   4 readIndividuals builds one record per INDI record and hands it to a sink, which writes it.
// Each context (the level-0 kinds, the header, the stored texts, the families, the individuals)
// reads its lines through a table from tag to handler. Tags of an individual that the table does
// not name choose no field, so a file can only write the fields the table names.
//
// Progress (in bytes), the event pump and Abort go through GedcomProgress, which the window
// implements. An error that ends a pass is thrown as GedcomError, carrying the title and further
// information of its report; the window reports it and goes on with the next pass.

#include "core/ErrorInfo.h"
#include "exchange/GedcomLexer.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace exchange {

class GedcomProgress {
public:
    virtual ~GedcomProgress() = default;
    // After every line: bytes read so far of the file's total. The window pumps its events here
    // every few milliseconds.
    virtual void bytesRead(qint64 done, qint64 total) = 0;
    // True once the user pressed Abort; the pass stops after the current line.
    virtual bool aborted() = 0;
    // Text added to the results box (header echo, version, statistics).
    virtual void echo(const QString& text) = 0;
};

// An error that ends a pass or the import: its report's title, further information and buttons.
struct GedcomError {
    core::ErrorInfo error;
    QString title;
    QString further;
    bool okCancel = false;
};

// Counts of level-0 records by kind.
struct GedcomCounts {
    std::int32_t HEAD = 0, INDI = 0, FAM = 0, SOUR = 0, REPO = 0, NOTE = 0;
};

struct GedcomFamily {
    QString date, place, source;
};

// One individual as it is written: the text of each field, by field name.
struct GedcomPerson {
    QString id;                              // the identifier as written in the file ("@I12@")
    QHash<QString, QString> fields;
    QStringList order;                       // field names in the order first set
    void set(const QString& field, const QString& text);
    QString get(const QString& field) const { return fields.value(field); }
};

// Where the individuals go. start() runs at the individual's level-0 line (a failure there stops
// the import, as does a name that cannot be split); save() writes it (a failure ends the pass).
class GedcomRecordSink {
public:
    virtual ~GedcomRecordSink() = default;
    virtual void start(GedcomPerson& person) = 0;
    virtual void save(const GedcomPerson& person) = 0;
};

class GedcomImport {
public:
    // A file held in memory.
    explicit GedcomImport(QByteArray bytes, QString path = {});
    // The file read as a stream from a device open for reading (a QFile), which every pass reads
    // again from its start; the import owns it. Between passes only the stores are kept.
    GedcomImport(std::unique_ptr<QIODevice> device, QString path);

    const GedcomLexer& lexer() const { return m_lexer; }
    qint64 size() const { return m_lexer.size(); }
    QString path() const { return m_path; }

    void readHeader(GedcomProgress& progress);
    void readStores(GedcomProgress& progress);
    void readFamilies(GedcomProgress& progress);
    // The correspondent is the text written into every record's Correspondent field.
    void readIndividuals(GedcomRecordSink& sink, const QString& correspondent, GedcomProgress& progress);

    QString version() const { return m_version; }
    const GedcomCounts& counts() const { return m_counts; }
    // The stored text of a SOUR, REPO or NOTE identifier, or empty.
    QString source(const QString& id) const { return m_sources.value(id); }
    const QHash<QString, QString>& sources() const { return m_sources; }
    const QHash<QString, GedcomFamily>& families() const { return m_families; }
    // FAMS pointers to families the file does not have, with their line numbers.
    const QStringList& danglingFamilies() const { return m_dangling; }

    // The Part's reading of a name value: its words each followed by one blank.
    static QString words(const QString& value);

private:
    enum Kind { None, Head, Indi, Fam, Sour, Repo, Note };
    struct Pass;
    void run(Pass& pass, GedcomProgress& progress);
    void headerLine(Pass& pass, const GedcomLine& line);
    void sourceLine(Pass& pass, const GedcomLine& line);
    void familyLine(Pass& pass, const GedcomLine& line);
    void individualLine(Pass& pass, const GedcomLine& line);
    void close(Pass& pass);
    void individualData(Pass& pass, const QString& l1tag, int level, const QString& tag, const QString& value);
    // Adds a line's value to a field: a pointer brings its source's text, any other value its text
    // with each "@@" read as one "@". A text of the stores (a family's marriage) is added as it is.
    void appendData(GedcomPerson& person, const QString& field, const QString& value);
    void appendText(GedcomPerson& person, const QString& field, const QString& text);

    GedcomLexer m_lexer;
    QString m_path;
    QString m_version;
    GedcomCounts m_counts;
    QHash<QString, QString> m_sources;
    QHash<QString, GedcomFamily> m_families;
    QStringList m_dangling;
};

}  // namespace exchange
