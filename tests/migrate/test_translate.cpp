// The fixed mappings and the name and birth-year helpers, as tables of cases.

#include "Migrate/NameHelpers.h"
#include "Migrate/Translate.h"

#include "dao/Constants.h"
#include "dao/DateValue.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Each pair gives a new form code and the version-1 code that Translate_code should return for it.
// Several new codes fold onto one old code: C8, CP and C0 all give CS. Some codes, such as CB, MK
// and GD, come back unchanged. The lowercase "ac" also comes back as given, so the lookup matches
// case exactly.
TEST(Translate, OldCodes) {
    const std::pair<const char*, const char*> kCases[] = {
        {"AC", "ML"}, {"AC1", "ML"}, {"C8", "CS"}, {"CP", "CS"}, {"C0", "CS"}, {"FC", "SM"}, {"FH", "SR"},
        {"WA", "SA"}, {"WL", "SL"}, {"JM", "IM"}, {"CB", "CB"}, {"MK", "MK"}, {"GD", "GD"}, {"ac", "ac"}};
    for (const auto& [code, old] : kCases) {
        // Because the checks are EXPECT and not ASSERT, every row runs. The trace names the code
        // of any row that fails.
        SCOPED_TRACE(code);
        EXPECT_EQ(migrate::Translate_code(QString::fromLatin1(code)), QString::fromLatin1(old));
    }
}

// The new codes SM and IM were the version-1 codes of Merchant Navy documents and of pictures, and
// have no version-1 table of their own; every other code looks up its old row.
TEST(Translate, CodesThatWereAnotherTypesCodeInVersionOne) {
    // SM and IM count as another type's code, but FC and JM, which translate to them, do not. The
    // lowercase "sm" gives false, so the check is case-sensitive.
    const std::pair<const char*, bool> kCases[] = {{"SM", true}, {"IM", true},  {"FC", false}, {"JM", false},
                                                   {"CB", false}, {"AC", false}, {"C8", false}, {"sm", false}};
    for (const auto& [code, taken] : kCases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(migrate::Code_of_another_type(QString::fromLatin1(code)), taken);
    }
}

TEST(Translate, FieldNames) {
    struct Case {
        const char* code;
        const char* old;
        bool relative;
        const char* expected;
    };
    // Renames depend on the code. SurnameGroom becomes GroomSurname under BB but Surname under BC,
    // and Interests becomes Notes under AC but stays as it is under AC1. The relative flag changes
    // only the PR row. Under JM only the exact spelling "DocREf" maps to Generalinfo, while under
    // PT "Docref" becomes DocRef. Names with no rule, such as CD's Details, pass through.
    const Case kCases[] = {
        {"CB", "Correspondant", false, "Correspondent"},
        {"PR", "Relative", true, "Personalref"},
        {"PR", "Relative", false, "Relative"},
        {"BB", "SurnameGroom", false, "GroomSurname"},
        {"BC", "SurnameGroom", false, "Surname"},
        {"JM", "DocREf", false, "Generalinfo"},
        {"JM", "DocRef", false, "DocRef"},
        {"JM", "Docref", false, "Docref"},
        {"PT", "Docref", false, "DocRef"},
        {"CX", "MotherMaidenName", false, "MotherMaidenname"},
        {"CY", "Ref1", false, "Volume"},
        {"AC", "Uniquekey", false, "Reference"},
        {"AC", "Interests", false, "Notes"},
        {"AC1", "Interests", false, "Interests"},
        {"C5", "Place", false, "Address"},
        {"CP", "Place", false, "Place"},
        {"TZ", "Year", false, "Yearofpublication"},
        {"CD", "Details", false, "Details"},
        {"GD", "REFN", false, "Personalref"},
        {"CB", "mother", false, "mother"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.old);
        EXPECT_EQ(migrate::Translate_fieldname(QString::fromLatin1(c.code), QString::fromLatin1(c.old), c.relative),
                  QString::fromLatin1(c.expected));
    }
}

TEST(Translate, ConvertFieldGivesKeysQuartersAndDates) {
    struct Case {
        const char* code;
        int type;
        const char* field;
        QVariant in;
        QVariant out;
        int keysUsed;
    };
    // Quarter months become numbers only under CY and CX, and only for exact three-letter names:
    // "Jun" gives 2 and "Dec" gives 4, while "jun", "June" and CB's Jun are left alone. Dates,
    // including 1066, come out as day, short month and year. An empty date stays empty. An empty
    // long Uniquekey takes the counter's value, 700, and uses one key; a key that is already
    // there, such as 12, is kept.
    const Case kCases[] = {
        {"CY", dao::dbText, "Quarter", QStringLiteral("Jun"), QStringLiteral("2"), 0},
        {"CX", dao::dbText, "Quarter", QStringLiteral("Dec"), QStringLiteral("4"), 0},
        {"CY", dao::dbText, "Quarter", QStringLiteral("jun"), QStringLiteral("jun"), 0},
        {"CY", dao::dbText, "Quarter", QStringLiteral("June"), QStringLiteral("June"), 0},
        {"CB", dao::dbText, "Quarter", QStringLiteral("Jun"), QStringLiteral("Jun"), 0},
        {"CB", dao::dbDate, "Regdate", dao::dateValue(QDate(1890, 3, 5)), QStringLiteral("5 Mar 1890"), 0},
        {"CB", dao::dbDate, "Regdate", dao::dateValue(QDate(1066, 10, 14)), QStringLiteral("14 Oct 1066"), 0},
        {"CB", dao::dbDate, "Regdate", QString(), QString(), 0},
        {"CB", dao::dbInteger, "Age", QStringLiteral("34"), QStringLiteral("34"), 0},
        {"CB", dao::dbLong, "Uniquekey", QString(), QVariant::fromValue<qint32>(700), 1},
        {"AC", dao::dbLong, "Uniquekey", QString(), QVariant::fromValue<qint32>(700), 1},
        {"CB", dao::dbLong, "Uniquekey", QStringLiteral("12"), QStringLiteral("12"), 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.field + " " + c.in.toString().toStdString());
        // The counter is reset for every row, so its rise of 0 or 1 counts only this call's keys.
        std::int32_t counter = 700;
        const QVariant out = migrate::Convert_field(QString::fromLatin1(c.code), c.type, QString::fromLatin1(c.field),
                                                    c.in, counter);
        // The values are compared as text because a new key comes back as qint32, while the
        // expected values are strings.
        EXPECT_EQ(out.toString(), c.out.toString());
        EXPECT_EQ(counter, 700 + c.keysUsed);
    }
}

TEST(NameHelpers, BirthYear) {
    struct Case {
        const char* year;
        const char* age;
        int expected;
    };
    // The results come from year minus age. An empty age or a year such as "c1851" gives 0. An age
    // of 3m or "12 M" leaves 1851, and 18m and "30 months" both give 1849. Weeks, days, hours and
    // an unreadable age keep the year. "40 yrs" gives 1811, an age of 2000 gives 0, and "1851.5"
    // with "0.5" gives 1852.
    const Case kCases[] = {
        {"1851", "34", 1817}, {" 1851 ", " 34 ", 1817}, {"1851", "", 0},       {"c1851", "34", 0},
        {"1851", "3m", 1851}, {"1851", "12 M", 1851},   {"1851", "18m", 1849}, {"1851", "30 months", 1849},
        {"1851", "3 w", 1851}, {"1851", "2 days", 1851}, {"1851", "5 hrs", 1851}, {"1851", "40 yrs", 1811},
        {"1851", "2000", 0},  {"1851.5", "0.5", 1852},  {"1851", "abc", 1851},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.year) + " / " + c.age);
        QString year = QString::fromLatin1(c.year), age = QString::fromLatin1(c.age);
        EXPECT_EQ(migrate::Calc_birthyear(year, age), c.expected);
        // The year is passed by reference, and afterwards it must hold no outer spaces; " 1851 "
        // is left trimmed.
        EXPECT_EQ(year, year.trimmed());
    }
    QString big = QStringLiteral("40000"), age = QStringLiteral("1");
    // A year of 40000 must raise migrate::Overflow rather than return a number.
    EXPECT_THROW(migrate::Calc_birthyear(big, age), migrate::Overflow);
}

TEST(NameHelpers, PartsOfNames) {
    struct Case {
        const char* text;
        const char* role;
        const char* expected;
    };
    // The text is split at "/". Father takes the part before the slash, and Mother takes the part
    // after it, keeping its spaces, as in " Mary". Spouse takes the whole text only when there is
    // no slash. Father gives nothing when there is no slash, and an unknown role always gives
    // nothing.
    const Case kFms[] = {{"John Ward/Mary Cole", "Father", "John Ward"}, {"John Ward/Mary Cole", "Mother", "Mary Cole"},
                         {"John Ward/Mary Cole", "Spouse", ""},         {"Henry Brown", "Father", ""},
                         {"Henry Brown", "Spouse", "Henry Brown"},       {"John / Mary", "Mother", " Mary"},
                         {"John/Mary", "Other", ""}};
    for (const auto& c : kFms) {
        SCOPED_TRACE(std::string(c.text) + " " + c.role);
        QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(migrate::FMS_part(t, QString::fromLatin1(c.role)), QString::fromLatin1(c.expected));
    }
    // The forenames are every word but the last, and the surname is the last word in upper case. A
    // single word is all forename, and outer and doubled spaces are dropped.
    const std::tuple<const char*, const char*, const char*> kNames[] = {
        {"Mary Ann Cole", "Mary Ann", "COLE"}, {"Cole", "Cole", ""}, {"", "", ""}, {" john  ward ", "john", "WARD"}};
    for (const auto& [name, forenames, surname] : kNames) {
        SCOPED_TRACE(name);
        // Each helper gets its own copy, since both take the name by reference.
        QString a = QString::fromLatin1(name), b = a;
        EXPECT_EQ(migrate::Forenames_of(a), QString::fromLatin1(forenames));
        EXPECT_EQ(migrate::Surname_of(b), QString::fromLatin1(surname));
    }
}

}  // namespace
