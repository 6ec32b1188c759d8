// The fix-ups of each copied record, and the split of a correspondent's address.

#include "Migrate/Engine.h"
#include "Migrate/NameHelpers.h"
#include "Migrate/Resume.h"
#include "core/cby.h"
#include "dao/Format.h"
#include "dao/Recordset.h"
#include "records/rules/RecordRules.h"
#include "records/rules/RecordsetFields.h"

#include <QRegularExpression>

#include <initializer_list>
#include <stdexcept>

namespace migrate {

namespace {

// Taking a Null into a working text fails, as it did in the engine's language.
class InvalidUseOfNull : public std::runtime_error {
public:
    InvalidUseOfNull() : std::runtime_error("Invalid use of Null") {}
};

const QString kCRLF = QStringLiteral("\r\n");

bool deceasedWord(const QString& word) {
    for (const char* w : {"DECEASED", "DEC", "DEC.", "(DEC)", "(DECEASED)"})
        if (word == QLatin1String(w)) return true;
    return false;
}

bool oneOf(const QString& cd, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (cd == QLatin1String(c)) return true;
    return false;
}

// The pending new record, as the record rules' named fields, and the old record, read and written by
// field name.
class Record {
public:
    Record(dao::Recordset& rsNew, const OldRows& rsOld) : m_new(rsNew), m_fields(rsNew), m_old(rsOld) {}

    // A field of the new record as a working text.
    QString text(const QString& name) const { return working(m_fields.value(name)); }
    // A field of the new record joined into a text: Null joins as empty text.
    QString joined(const QString& name) const { return m_fields.text(name); }
    // A field of the old record joined into a text.
    QString old(const QString& name) const {
        const QVariant v = m_old.value(name);
        return v.isNull() ? QString() : v.toString();
    }
    QVariant oldValue(const QString& name) const { return m_old.value(name); }
    // The length test of a field: false for a Null.
    bool hasLength(const QString& name) const { return !m_fields.text(name).isEmpty(); }
    // Stores the value as given: an empty text stays an empty text, unlike NamedFields::setText.
    void set(const QString& name, const QVariant& value) { m_fields.setValue(name, value); }
    void setYes(const QString& name) { m_fields.setValue(name, -1); }
    long size(const QString& name) const { return m_new.Fields(name).Size(); }

    static QString working(const QVariant& v) {
        if (v.isNull()) throw InvalidUseOfNull();
        return v.toString();
    }

private:
    dao::Recordset& m_new;
    records::rules::RecordsetFields m_fields;
    const OldRows& m_old;
};

// When the field's last word is one of the deceased words: the flag is set and the word removed,
// the blank before it staying (trimmed as well when asked).
void deceasedTest(Record& r, const QString& field, const QString& flag, bool trimResult) {
    QString text;
    resumeNext([&] { text = r.text(field); });
    QString copy = text;
    const QString word = Surname_of(copy);
    if (!deceasedWord(word)) return;
    resumeNext([&] { r.setYes(flag); });
    QString rest = text.left(text.size() - word.size());
    if (trimResult) rest = core::trimBlanks(rest);
    resumeNext([&] { r.set(field, rest); });
}

// A last "," comes off the field.
void commaRule(Record& r, const QString& field) {
    resumeNext([&] {
        const QString text = r.text(field);
        if (text.endsWith(QLatin1Char(','))) r.set(field, text.left(text.size() - 1));
    });
}

bool notBlank(const Record& r, const QString& field) {
    return testPasses([&] { return !core::trimBlanks(r.text(field)).isEmpty(); });
}

// Forenames and surname of a whole name, both taken from the text as it was copied, split as the
// record rules split a name; each part is written on its own, so one field the table lacks does
// not keep the other from being written.
void splitName(Record& r, const QString& source, const QString& forenameField, const QString& surnameField,
               bool surnameFirst) {
    QString text;
    resumeNext([&] { text = r.text(source); });
    const records::rules::NameParts parts = records::rules::splitName(text, kMigrationCase);
    if (surnameFirst) {
        resumeNext([&] { r.set(surnameField, parts.surname); });
        resumeNext([&] { r.set(forenameField, parts.forenames); });
    } else {
        resumeNext([&] { r.set(forenameField, parts.forenames); });
        resumeNext([&] { r.set(surnameField, parts.surname); });
    }
}

void birthYear(Record& r, const QString& target, const QString& ageField) {
    resumeNext([&] {
        QString year = r.text(QStringLiteral("Year"));
        QString age = r.text(ageField);
        r.set(target, Calc_birthyear(year, age));
    });
}

// The old record's names added as a line of a free-text field.
void nameLine(Record& r, const QString& field, bool withYear) {
    resumeNext([&] {
        QString line = r.old(QStringLiteral("Forename")) + QLatin1Char(' ') + r.old(QStringLiteral("Surname"));
        if (withYear) {
            // The year as a number, with the blank of its sign; Null leaves it out, and a year that
            // is no number fails the statement.
            const QVariant year = r.oldValue(QStringLiteral("Year"));
            QString number;
            if (!year.isNull()) {
                double v = 0;
                if (!dao::toNumber(year, &v)) throw std::invalid_argument("Type mismatch");
                number = dao::Str(v);
            }
            line = number + QLatin1Char(' ') + line;
        }
        const QString current = r.hasLength(field) ? r.joined(field) : QString();
        r.set(field, current.isEmpty() ? line : current + kCRLF + line);
    });
}

}  // namespace

void Engine::Final_mods(const QString& cd) {
    Record r(*rsNew, *rsOld);
    const QString Fullname = QStringLiteral("Fullname");

    // The full name is rebuilt only from a name that has a part.
    resumeNext([&] {
        const QString forename = r.joined(QStringLiteral("Forename"));
        const QString surname = r.joined(QStringLiteral("Surname"));
        if (!forename.isEmpty() || !surname.isEmpty()) r.set(Fullname, forename + QLatin1Char(' ') + surname);
    });

    if (cd == QLatin1String("AC")) {
        resumeNext([&] {
            r.set(QStringLiteral("Contactname"), r.old(QStringLiteral("Title")) + QLatin1Char(' ') +
                                                     r.old(QStringLiteral("Forename")) + QLatin1Char(' ') +
                                                     r.old(QStringLiteral("Surname")));
        });
        resumeNext([&] { r.set(QStringLiteral("Organisation"), r.oldValue(Fullname)); });
        resumeNext([&] { Correspondents_address(); });
    } else if (cd == QLatin1String("BA")) {
        resumeNext([&] {
            r.set(QStringLiteral("Groomsname"),
                  r.old(QStringLiteral("ForenameGroom")) + QLatin1Char(' ') + r.old(QStringLiteral("SurnameGroom")));
        });
        resumeNext([&] {
            r.set(QStringLiteral("Bridesname"),
                  r.old(QStringLiteral("ForenameBride")) + QLatin1Char(' ') + r.old(QStringLiteral("SurnameBride")));
        });
    } else if (oneOf(cd, {"BC", "CZ", "CD"})) {
        birthYear(r, QStringLiteral("CalculatedBirthYear"), QStringLiteral("Age"));
    } else if (cd == QLatin1String("PY")) {
        // The burial's own birth year, which the master index carries, as well as the two relatives'.
        birthYear(r, QStringLiteral("CalculatedBirthYear"), QStringLiteral("Age"));
        birthYear(r, QStringLiteral("CalculatedBirthYear1"), QStringLiteral("Age1"));
        birthYear(r, QStringLiteral("CalculatedBirthYear2"), QStringLiteral("Age2"));
    } else if (cd == QLatin1String("IG")) {
        for (const char* role : {"Father", "Mother", "Spouse"}) {
            resumeNext([&] {
                QString fms = r.text(QStringLiteral("FMS"));
                r.set(QString::fromLatin1(role) + QStringLiteral("name"), FMS_part(fms, QString::fromLatin1(role)));
            });
        }
    } else if (cd == QLatin1String("JM")) {
        resumeNext([&] {
            r.set(QStringLiteral("Documenttext"),
                  r.old(QStringLiteral("Forename")) + QLatin1Char(' ') + r.old(QStringLiteral("Surname")));
        });
    } else if (oneOf(cd, {"CT", "PT", "WL", "OR"})) {
        nameLine(r, QStringLiteral("Documenttext"), false);
    } else if (cd == QLatin1String("TY")) {
        nameLine(r, QStringLiteral("Newspaperentry"), false);
    } else if (cd == QLatin1String("TZ")) {
        nameLine(r, QStringLiteral("Publicationtext"), false);
    } else if (cd == QLatin1String("MI")) {
        nameLine(r, QStringLiteral("Notes"), true);
    } else if (oneOf(cd, {"C0", "C4", "C5", "C6", "C7", "C8", "C9"})) {
        resumeNext([&] { r.set(QStringLiteral("Year"), m_host.rowColumn(QStringLiteral("Tb"))); });
        QString age;
        if (testPasses([&] { return r.hasLength(QStringLiteral("Ageformale")); }))
            resumeNext([&] { age = r.text(QStringLiteral("Ageformale")); });
        else
            resumeNext([&] { age = r.text(QStringLiteral("Ageforfemale")); });
        resumeNext([&] {
            QString year = r.text(QStringLiteral("Year"));
            r.set(QStringLiteral("CalculatedBirthYear"), Calc_birthyear(year, age));
        });
    } else if (cd == QLatin1String("CX")) {
        if (notBlank(r, QStringLiteral("MotherMaidenname")))
            splitName(r, QStringLiteral("MotherMaidenname"), QStringLiteral("MotherForename"),
                      QStringLiteral("MotherMaidenname"), false);
    } else if (cd == QLatin1String("CY")) {
        // The split reads and writes only the spouse's surname field, which holds the whole name.
        if (notBlank(r, QStringLiteral("SpouseSurname")))
            splitName(r, QStringLiteral("SpouseSurname"), QStringLiteral("SpouseForename"),
                      QStringLiteral("SpouseSurname"), true);
    } else if (cd == QLatin1String("CB")) {
        const QString mother = QStringLiteral("MotherName");
        if (notBlank(r, mother)) {
            QString text;
            resumeNext([&] { text = r.text(mother); });
            const qsizetype p = text.indexOf(QLatin1String("formerly"));
            if (p >= 0) {
                const QString former = text.mid(p);
                resumeNext([&] { r.set(mother, core::trimBlanks(text.left(p))); });
                const qsizetype blank = former.indexOf(QLatin1Char(' '));
                const QString maiden = core::trimBlanks(blank >= 0 ? former.mid(blank + 1) : former);
                resumeNext([&] { r.set(QStringLiteral("MotherMaidenname"), maiden); });
            }
            commaRule(r, mother);
            deceasedTest(r, mother, QStringLiteral("Motherdeceased"), false);
        }
        const QString father = QStringLiteral("Fatherforename");
        if (notBlank(r, father)) {
            deceasedTest(r, father, QStringLiteral("Fatherdeceased"), false);
            commaRule(r, father);
        }
    } else if (cd == QLatin1String("CM")) {
        resumeNext([&] { r.set(QStringLiteral("ByorAfter"), QStringLiteral("By")); });
        resumeNext([&] { r.set(QStringLiteral("byorbeforeme"), QStringLiteral("By me")); });
        for (const char* n : {"1", "2"}) {
            const QString name = QStringLiteral("Fathersname") + QLatin1String(n);
            if (notBlank(r, name)) {
                deceasedTest(r, name, QStringLiteral("Father") + QLatin1String(n) + QStringLiteral("deceased"), true);
                commaRule(r, name);
            }
        }
        birthYear(r, QStringLiteral("CalculatedBirthYear"), QStringLiteral("Age1"));
        birthYear(r, QStringLiteral("CalculatedBirthYear1"), QStringLiteral("Age2"));
    }
}

// The old address is spread over the six address fields a line each: Address1 to Address3, Town,
// County and Postcode. Lines beyond the sixth, and a line too long for its field, go to the notes,
// so no text is lost.
void Engine::Correspondents_address() {
    Record r(*rsNew, *rsOld);
    QString address;
    resumeNext([&] { address = r.old(QStringLiteral("Address")); });
    if (address.isEmpty()) return;
    QStringList lines;
    for (const QString& line : address.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString t = core::trimBlanks(line);
        if (!t.isEmpty()) lines << t;
    }
    const QString targets[] = {QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("Address3"),
                               QStringLiteral("Town"),     QStringLiteral("County"),   QStringLiteral("Postcode")};
    QStringList overflow;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= 6) {
            overflow << lines[i];
            continue;
        }
        try {
            const long size = r.size(targets[i]);
            if (size > 0 && lines[i].size() > size) {
                overflow << lines[i];
                continue;
            }
            r.set(targets[i], lines[i]);
        } catch (const std::exception&) {
            overflow << lines[i];   // a field the table lacks or refuses: the line is kept in the notes
        }
    }
    if (overflow.isEmpty()) return;
    resumeNext([&] {
        const QString notes = r.joined(QStringLiteral("Notes"));
        const QString moved = overflow.join(kCRLF);
        r.set(QStringLiteral("Notes"), notes.isEmpty() ? moved : notes + kCRLF + moved);
    });
}

}  // namespace migrate
