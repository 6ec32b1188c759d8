// The peer program reads our export: people, their events, the BAPL ordinance and one family per
// married record come out of it as our table holds them; and the GEDCOM that the peer writes of
// them comes back through our import with every name, event and marriage in place (an "@" of a text
// too, which GEDCOM writes twice). Skipped when the peer is not installed.

#include "GedcomSupport.h"
#include "TestFolders.h"

#include "exchange/GedcomExport.h"
#include "exchange/GedcomImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <memory>

namespace {

using Record = QHash<QString, QString>;

// One person of the round trip. fields is the record handed to our export, keyed by Forename,
// Surname, SEX and an event tag followed by "date" or "place". isoDates holds, for each event tag,
// the value the peer's XML must carry in its dateval val attribute. So "1 JAN 1850" under BIRT is
// expected back as "1850-01-01", and a bare "1920" as "1920".
struct PeerPerson {
    Record fields;                       // the GEDCOM table's record
    QHash<QString, QString> isoDates;    // event tag -> the date as the peer stores it
};

// Three records. The first two carry the same MARRdate and MARRplace, yet each must come out in a
// family of its own with one spouse. Only the first has CHR, BURI and BAPL. The third has no
// marriage, so it must have no family, and its death place holds "@@", which must come back
// unchanged from the peer's XML and through our import.
const QList<PeerPerson> kPeople = {
    {{{"Forename", "Seán"}, {"Surname", "O'Brien"}, {"SEX", "M"}, {"BIRTdate", "1 JAN 1850"}, {"BIRTplace", "Cork"},
      {"CHRdate", "5 JAN 1850"}, {"CHRplace", "St Finbarr's"}, {"DEATdate", "2 FEB 1900"}, {"DEATplace", "Dublin"},
      {"BURIdate", "5 FEB 1900"}, {"BURIplace", "Glasnevin"}, {"BAPLdate", "3 MAR 1850"}, {"MARRdate", "4 JUN 1872"},
      {"MARRplace", "Saint-Étienne"}},
     {{"BIRT", "1850-01-01"}, {"CHR", "1850-01-05"}, {"DEAT", "1900-02-02"}, {"BURI", "1900-02-05"}, {"BAPL", "1850-03-03"},
      {"MARR", "1872-06-04"}}},
    {{{"Forename", "Élise"}, {"Surname", "Évrard"}, {"SEX", "F"}, {"BIRTdate", "12 MAY 1852"}, {"BIRTplace", "Liège"},
      {"MARRdate", "4 JUN 1872"}, {"MARRplace", "Saint-Étienne"}},
     {{"BIRT", "1852-05-12"}, {"MARR", "1872-06-04"}}},
    {{{"Forename", "Zoë"}, {"Surname", "Ødegård"}, {"SEX", "F"}, {"DEATdate", "1920"}, {"DEATplace", "Bergen a@@b"}}, {{"DEAT", "1920"}}},
};

// Maps the event type text the peer writes inside an event to our tag. readPeerXml stores "?" for
// any other type, and "?" never equals a tag the test looks for, so such events are passed over.
const QHash<QString, QString> kEventTypes = {
    {"Birth", "BIRT"}, {"Christening", "CHR"}, {"Death", "DEAT"}, {"Burial", "BURI"}, {"Marriage", "MARR"}};

// What the peer's own file says of the people and families.
struct PeerEvent {
    // tag comes from kEventTypes or is "?". date is the dateval val attribute. place is a placeobj
    // handle that PeerFile::places turns into a name.
    QString tag, date, place;
};
// eventRefs are handles into PeerFile::events. baplDate is filled only from a dateval inside a
// baptism lds_ord. families holds the handles of the person's parentin elements.
struct PeerIndividual {
    QString first, surname, gender;
    QList<QString> eventRefs;
    QString baplDate;
    QStringList families;
};
// father and mother are person handles and stay empty when the family has no such member;
// eventRefs are handles into PeerFile::events.
struct PeerFamily {
    QString father, mother;
    QStringList eventRefs;
};
// Each map is keyed by the handle attribute of its element, and the structures refer to each other
// by these handles, so value() on a handle never seen gives an empty record.
struct PeerFile {
    QHash<QString, PeerEvent> events;
    QHash<QString, QString> places;
    QHash<QString, PeerIndividual> people;   // by handle
    QHash<QString, PeerFamily> families;
};

// Walks the peer's XML once, keeping the handle of whichever event, person, family and placeobj
// element is open. Each child element is stored under the handle of the element that encloses it,
// and a child with no such open element is ignored.
PeerFile readPeerXml(const QByteArray& xml) {
    PeerFile f;
    QXmlStreamReader r(xml);
    QString event, person, family, place;
    // True only between the start and end of an lds_ord whose type is baptism, so that a dateval
    // there is taken as the BAPL date and not as an event date.
    bool inLds = false;
    while (!r.atEnd()) {
        r.readNext();
        // Ending an element clears its handle, so a child element that follows a closed person or
        // event is not stored under it.
        if (r.isEndElement()) {
            const auto n = r.name();
            if (n == QLatin1String("event")) event.clear();
            else if (n == QLatin1String("person")) person.clear();
            else if (n == QLatin1String("family")) family.clear();
            else if (n == QLatin1String("placeobj")) place.clear();
            else if (n == QLatin1String("lds_ord")) inLds = false;
            continue;
        }
        // Text, comments and other tokens carry nothing the test reads.
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        const auto a = r.attributes();
        // The order of the branches matters: the lds_ord dateval test stands before the event one.
        // readElementText consumes type, first, surname and gender up to their end, so those end
        // elements never reach the branch above, which tracks none of them anyway.
        if (n == QLatin1String("event")) event = a.value("handle").toString();
        else if (n == QLatin1String("person")) person = a.value("handle").toString();
        else if (n == QLatin1String("family")) family = a.value("handle").toString();
        else if (n == QLatin1String("placeobj")) place = a.value("handle").toString();
        else if (n == QLatin1String("lds_ord")) inLds = a.value("type") == QLatin1String("baptism");
        else if (n == QLatin1String("type") && !event.isEmpty()) f.events[event].tag = kEventTypes.value(r.readElementText(), QStringLiteral("?"));
        else if (n == QLatin1String("dateval") && inLds && !person.isEmpty()) f.people[person].baplDate = a.value("val").toString();
        else if (n == QLatin1String("dateval") && !event.isEmpty()) f.events[event].date = a.value("val").toString();
        else if (n == QLatin1String("place") && !event.isEmpty()) f.events[event].place = a.value("hlink").toString();
        else if (n == QLatin1String("pname") && !place.isEmpty()) f.places[place] = a.value("value").toString();
        else if (n == QLatin1String("first") && !person.isEmpty()) f.people[person].first = r.readElementText();
        else if (n == QLatin1String("surname") && !person.isEmpty()) f.people[person].surname = r.readElementText();
        else if (n == QLatin1String("gender") && !person.isEmpty()) f.people[person].gender = r.readElementText();
        else if (n == QLatin1String("eventref") && !person.isEmpty()) f.people[person].eventRefs << a.value("hlink").toString();
        else if (n == QLatin1String("parentin") && !person.isEmpty()) f.people[person].families << a.value("hlink").toString();
        else if (n == QLatin1String("father") && !family.isEmpty()) f.families[family].father = a.value("hlink").toString();
        else if (n == QLatin1String("mother") && !family.isEmpty()) f.families[family].mother = a.value("hlink").toString();
        else if (n == QLatin1String("eventref") && !family.isEmpty()) f.families[family].eventRefs << a.value("hlink").toString();
    }
    // A parse error fails the test here but still returns what was read before it, so the checks
    // that follow report what is missing.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return f;
}

// The fixture's file() names the paths that the test writes and reads.
class GedcomPeerTest : public test::TempFolderTest {};

// Runs four stages in order. Our export is written to ours.ged; the peer imports it and exports
// both its XML and its own GEDCOM; the XML is checked against kPeople; then the peer's GEDCOM is
// read back through our import and checked field by field.
TEST_F(GedcomPeerTest, ThePeerReadsOurExportAndWeReadItsOwn) {
    // findExecutable searches PATH and returns an empty string when nothing is found, which skips
    // the test.
    const QString gramps = QStandardPaths::findExecutable(QStringLiteral("gramps"));
    if (gramps.isEmpty()) GTEST_SKIP() << "gramps is not installed";

    // Our export written as the window writes it: straight to the file, a buffer at a time.
    const QString ours = file(QStringLiteral("ours.ged"));
    QFile out(ours);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    exchange::GedcomExport writer(&out);
    exchange::GedcomHeader header;
    header.fileName = QStringLiteral("ours.ged");
    // A fixed date and version keep the header the same on every run.
    header.date = QDate(2026, 12, 14);
    header.majorVersion = 2;
    header.minorVersion = 8;
    writer.header(header);
    // Records go out only after the header and beginRecords, and finish must follow the last
    // record before writeFailed is read.
    writer.beginRecords();
    // i is passed as the record's number. The lambda keeps its own copy of the record, and an
    // absent field comes back as an empty string inside the optional, never as nullopt.
    for (long i = 0; i < kPeople.size(); ++i) {
        const Record r = kPeople[i].fields;
        writer.record(i, [r](const QString& f) -> std::optional<QString> { return r.value(f); });
    }
    writer.finish();
    ASSERT_FALSE(writer.writeFailed());
    out.close();

    // The peer in a home of its own, so that it never touches a real user's trees.
    const QString home = file(QStringLiteral("home"));
    // mkpath creates the folder and any missing parents.
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME, the XDG folders and GRAMPSHOME all point into the test's folder, so the tree the peer
    // creates lives there; LANG asks for a UTF-8 locale.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("GRAMPSHOME"), home);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    const QString xmlOut = file(QStringLiteral("out.gramps"));
    const QString peerGed = file(QStringLiteral("peer.ged"));
    QProcess p;
    p.setProcessEnvironment(env);
    // Merging stderr into stdout puts the whole log, the import report included, into one readAll.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -C creates a tree named peer, -i imports our file into it, and each -e exports it. The
    // .gramps file is read below through gzip, and the .ged file through our import.
    p.start(gramps, {QStringLiteral("-C"), QStringLiteral("peer"), QStringLiteral("-i"), ours, QStringLiteral("-e"), xmlOut,
                     QStringLiteral("-e"), peerGed});
    // Waits up to 240000 ms, four minutes; a timeout returns false and stops the test.
    ASSERT_TRUE(p.waitForFinished(240000));
    const QString log = QString::fromUtf8(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << log.toStdString();
    // The peer reports nothing of our file but the maker's address, postcode and telephone in the
    // header, which it has no place to keep.
    const QString report = log.section(QStringLiteral("GEDCOM import report:"), 1).section(QStringLiteral("Exporting:"), 0, 0);
    QStringList reported;
    // Each "Line <number>: <text>" of the report yields its text, trimmed.
    for (auto it = QRegularExpression(QStringLiteral("Line +\\d+: ([^\\n]*)")).globalMatch(report); it.hasNext();)
        reported << it.next().captured(1).trimmed();
    // A log with neither the no-errors message nor any reported line fails. Every line that is
    // reported must be one of the three header sub-lines.
    EXPECT_TRUE(log.contains(QStringLiteral("No errors detected")) || !reported.isEmpty()) << log.toStdString();
    for (const QString& line : reported)
        EXPECT_TRUE(line.startsWith(QStringLiteral("2 ADDR ")) || line.startsWith(QStringLiteral("2 POST ")) ||
                    line.startsWith(QStringLiteral("2 PHON ")))
            << line.toStdString();

    // The peer's own file of what it read.
    QProcess gunzip;
    // -dc decompresses to standard output, so the XML is read from the process with no file in
    // between.
    gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), xmlOut});
    ASSERT_TRUE(gunzip.waitForFinished(60000));
    const PeerFile peer = readPeerXml(gunzip.readAllStandardOutput());
    // There must be one person in the peer's tree for each record we exported.
    ASSERT_EQ(peer.people.size(), kPeople.size());
    // Counts the married records, each of which must produce exactly one family, for the total
    // checked at the end.
    int families = 0;
    for (const PeerPerson& want : kPeople) {
        const QString surname = want.fields.value(QStringLiteral("Surname"));
        SCOPED_TRACE(surname.toStdString());
        const PeerIndividual* got = nullptr;
        QString handle;
        // Surnames in kPeople are distinct, so matching by surname finds each person; the handle
        // is kept to check the family roles.
        for (auto it = peer.people.begin(); it != peer.people.end(); ++it)
            if (it->surname == surname) got = &*it, handle = it.key();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->first, want.fields.value(QStringLiteral("Forename")));
        EXPECT_EQ(got->gender, want.fields.value(QStringLiteral("SEX")));
        // For people without BAPL the expected date is empty, meaning no baptism lds_ord may be
        // read for them.
        EXPECT_EQ(got->baplDate, want.isoDates.value(QStringLiteral("BAPL")));
        // MARR is left out here because the peer keeps it on the family, which is checked below.
        for (const char* tag : {"BIRT", "CHR", "DEAT", "BURI"}) {
            SCOPED_TRACE(tag);
            const QString t = QLatin1String(tag);
            QString date, place;
            // Takes the date and resolved place name of the person's event with this tag. With no
            // such event both stay empty, which is what the expectation gives for a record that
            // lacks those fields.
            for (const QString& ref : got->eventRefs)
                if (peer.events.value(ref).tag == t) date = peer.events.value(ref).date, place = peer.places.value(peer.events.value(ref).place);
            EXPECT_EQ(date, want.isoDates.value(t));
            EXPECT_EQ(place, want.fields.value(t + QLatin1String("place")));
        }
        // One family of its own per married record, with this one spouse and the marriage.
        if (want.fields.value(QStringLiteral("MARRdate")).isEmpty()) {
            EXPECT_TRUE(got->families.isEmpty());
            continue;
        }
        ++families;
        ASSERT_EQ(got->families.size(), 1);
        const PeerFamily fam = peer.families.value(got->families[0]);
        // The spouse's role follows SEX: F is the mother and anything else the father, and the
        // other role must be empty. So the two records that share a marriage date and place still
        // give two families, not one couple.
        EXPECT_EQ(want.fields.value(QStringLiteral("SEX")) == QLatin1String("F") ? fam.mother : fam.father, handle);
        EXPECT_TRUE((want.fields.value(QStringLiteral("SEX")) == QLatin1String("F") ? fam.father : fam.mother).isEmpty());
        // The family holds exactly one event, which must be the marriage with its date and place.
        ASSERT_EQ(fam.eventRefs.size(), 1);
        const PeerEvent marriage = peer.events.value(fam.eventRefs[0]);
        EXPECT_EQ(marriage.tag, QStringLiteral("MARR"));
        EXPECT_EQ(marriage.date, want.isoDates.value(QStringLiteral("MARR")));
        EXPECT_EQ(peer.places.value(marriage.place), want.fields.value(QStringLiteral("MARRplace")));
    }
    // No family may exist beyond the one per married record.
    EXPECT_EQ(peer.families.size(), families);

    // The peer's GEDCOM of the same people, through our import.
    // The peer's GEDCOM read as the window reads it: streamed from the file, once per pass.
    auto peerFile = std::make_unique<QFile>(peerGed);
    ASSERT_TRUE(peerFile->open(QIODevice::ReadOnly));
    exchange::GedcomImport gedcom(std::move(peerFile), peerGed);
    test::RecordingProgress progress;
    // readHeader fills counts() from the header, so INDI must equal the three people before any
    // individual is read.
    gedcom.readHeader(progress);
    EXPECT_EQ(gedcom.counts().INDI, kPeople.size());
    const test::MemorySink sink = test::importAll(gedcom);
    ASSERT_EQ(sink.people.size(), kPeople.size());
    for (const PeerPerson& want : kPeople) {
        const QString surname = want.fields.value(QStringLiteral("Surname"));
        SCOPED_TRACE(surname.toStdString());
        const exchange::GedcomPerson* got = nullptr;
        for (const auto& person : sink.people)
            if (person.get(QStringLiteral("Surname")) == surname) got = &person;
        ASSERT_NE(got, nullptr);
        // Compared trimmed because the import ends a forename with a space, as "Ann " from "1 NAME
        // Ann" in the reader tests.
        EXPECT_EQ(got->get(QStringLiteral("Forename")).trimmed(), want.fields.value(QStringLiteral("Forename")));
        // Every field must match exactly, the "@@" in the place included; a field a record lacks
        // is expected as an empty string.
        for (const char* field : {"SEX", "BIRTdate", "BIRTplace", "CHRdate", "CHRplace", "DEATdate", "DEATplace", "BURIdate",
                                  "BURIplace", "BAPLdate", "MARRdate", "MARRplace"}) {
            SCOPED_TRACE(field);
            EXPECT_EQ(got->get(QLatin1String(field)), want.fields.value(QLatin1String(field)));
        }
    }
}

}  // namespace
