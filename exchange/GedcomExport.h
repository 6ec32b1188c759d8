#pragma once
// GedcomExport: the writer behind the GEDCOM export window, with no widgets.
//
// The header, then one individual per record (a record with marriage details also gets a family
// of its own, written straight after it), then every stored source, repository and note, and the
// trailer. The file is UTF-8 under "1 CHAR UTF-8", every line ended by CR LF. The lines go into
// memory, or through a buffer of a few kilobytes straight to a device as they are made; only the
// distinct source, repository and note texts wait for the end.
//
// Every text is written so that a reader gets it back as it was: a line break in it becomes a CONT
// line, and a long text is cut into pieces continued by CONC lines, each cut made where neither
// side is a blank (readers trim values).

#include "exchange/GedcomImport.h"

#include <QByteArray>
#include <QIODevice>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace exchange {

// A field of the current record as text (a Null reads as empty), or nothing when the table lacks
// the field.
using GedcomFieldReader = std::function<std::optional<QString>(const QString& field)>;

struct GedcomSubmitter {
    QString name, address, phone;
};

struct GedcomHeader {
    QString fileName;                         // the output file's path, as chosen
    QDate date;
    int majorVersion = 0, minorVersion = 0;
    std::optional<GedcomSubmitter> submitter; // set when "Write Submitter Details" is ticked
};

class GedcomExport {
public:
    // Into memory (bytes()).
    GedcomExport();
    // To a device open for writing; a buffer's worth of lines at a time.
    explicit GedcomExport(QIODevice* device);

    // Writes the header (and the submitter record) and returns the header lines that the results
    // box echoes: without the SUBM pointer and the submitter record.
    QStringList header(const GedcomHeader& header);
    // Stores the data-entry form as the first source, "@S1@", before the first record.
    void beginRecords();
    // One individual at its position in the records (0 for the first).
    void record(long position, const GedcomFieldReader& field);
    // The stored sources, repositories and notes, then the trailer; the last lines reach the device.
    void finish();

    // What was written, when it goes into memory.
    const QByteArray& bytes() const { return m_out; }
    // True once a write to the device failed; the lines after it are dropped.
    bool writeFailed() const { return m_writeFailed; }
    const GedcomCounts& counts() const { return m_counts; }

    // The text cut into pieces of at most size characters, each cut made between two characters
    // that are not blanks (a piece runs longer when the text offers no such place sooner).
    static QStringList pieces(const QString& text, int size);
    // The text's lines, whatever their ends (CR LF, LF or CR).
    static QStringList paragraphs(const QString& text);

    static const QString kFormSource;         // "@S1@", the data-entry form

private:
    struct Store {
        QChar letter;
        QStringList texts;                    // in the order created; entry n is "@<letter>n+1@"
        QHash<QString, int> index;
    };
    static QString identifier(const Store& store, int index);
    QString newEntry(Store& store, std::int32_t& count, const QString& text);

    void line(const QString& text);
    void flush();
    // A line "<head> <text>" with the text's line breaks as CONT and its long pieces as CONC lines
    // one level down.
    void text(int level, const QString& head, const QString& value, int size);

    Store m_sources{QLatin1Char('S'), {}, {}};
    Store m_repositories{QLatin1Char('R'), {}, {}};
    Store m_notes{QLatin1Char('N'), {}, {}};
    GedcomCounts m_counts;
    QByteArray m_out;
    QIODevice* m_device = nullptr;
    bool m_writeFailed = false;
};

}  // namespace exchange
