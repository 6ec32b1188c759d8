// The one order of text: names with accents, ß, Ł and apostrophes compare without regard to case but
// not to accents, and sort as a reader expects, through =, Like, FindFirst, Filter and ORDER BY.

#include "DaoFixture.h"

#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "dao/TextCollation.h"

#include <QStringList>

using daotest::DaoTest;
using daotest::errorOf;

namespace {

// In the order a reader expects them; each differs from its neighbours.
const char* const kSortedNames[] = {
    "Abbott", "Ebert", "Evrard", "ÉVRARD", "Ewart",  "Lodge",  "Łoś",    "Lowe",
    "Ó Briain", "O'Brien", "Oakley", "Owen", "Straus", "Strauß", "Stride", "Zouch",
};

class CollationTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        test::makeMasterIndex(*db);
        // Written in a scrambled order, so that the order read back is the collation's.
        auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
        const int count = static_cast<int>(std::size(kSortedNames));
        for (int i = 0; i < count; ++i) {
            const int at = (i * 7) % count;
            rs->AddNew();
            rs->Fields("Surname") = QString::fromUtf8(kSortedNames[at]);
            rs->Fields("Forename") = QStringLiteral("Ann");
            rs->Fields("Uniquekey") = at;
            rs->Fields("Tag") = QStringLiteral("Forename");
            rs->Update();
        }
    }

    QStringList surnames(const QString& sql) {
        QStringList out;
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->isEOF(); rs->MoveNext()) out << rs->Fields("Surname").Value().toString();
        return out;
    }

    static QStringList names(std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* n : list) out << QString::fromUtf8(n);
        return out;
    }
};

struct MatchCase {
    const char* criteria;
    std::initializer_list<const char*> found;   // in sorted order
};

const MatchCase kMatches[] = {
    {"Surname = 'évrard'", {"ÉVRARD"}},
    {"Surname = 'EVRARD'", {"Evrard"}},
    {"'évrard' = Surname", {"ÉVRARD"}},
    {"Surname = 'ó briain'", {"Ó Briain"}},
    {"Surname = 'o briain'", {}},
    {"Surname = 'ŁOŚ'", {"Łoś"}},
    {"Surname = 'Los'", {}},
    {"Surname = 'STRAUSS'", {"Strauß"}},
    {"Surname = 'o''brien'", {"O'Brien"}},
    {"Surname = \"O'BRIEN\"", {"O'Brien"}},
    {"Surname In ('ÉVRARD', 'łoś')", {"ÉVRARD", "Łoś"}},
    {"Surname Like 'év*'", {"ÉVRARD"}},
    {"Surname Like 'ÉVR?RD'", {"ÉVRARD"}},
    {"Surname Like 'ev*'", {"Evrard"}},
    {"Surname Like 'Ł*'", {"Łoś"}},
    {"Surname Like 'l*'", {"Lodge", "Lowe"}},
    {"Surname Like 'LO*'", {"Lodge", "Lowe"}},
    {"Surname Like 'o*'", {"O'Brien", "Oakley", "Owen"}},
    {"Surname Like 'str*'", {"Straus", "Strauß", "Stride"}},
    {"Surname Like 'ó*'", {"Ó Briain"}},
    {"Surname Like 'o''b*'", {"O'Brien"}},
    {"Surname Like '*RAUß'", {"Strauß"}},
    {"Surname Like '[d-f]*'", {"Ebert", "Evrard", "ÉVRARD", "Ewart"}},
    {"Surname Like 'Evrard'", {"Evrard"}},
    {"Surname Not Like '[a-n]*'", {"Ó Briain", "O'Brien", "Oakley", "Owen", "Straus", "Strauß", "Stride", "Zouch"}},
    {"Surname > 'Évrard' And Surname < 'LOWE'", {"Ewart", "Lodge", "Łoś"}},
    {"UCase(Surname) = 'évrard'", {"ÉVRARD"}},
    {"Surname & '' = 'łoś'", {"Łoś"}},
    {"StrComp(Surname, 'évrard') = 0", {"ÉVRARD"}},
    {"StrComp(Surname, 'Evrard', 0) = 0", {"Evrard"}},
};

}  // namespace

TEST_F(CollationTest, OrderByPutsEveryLetterBesideItsPlainForm) {
    QStringList expected;
    for (const char* n : kSortedNames) expected << QString::fromUtf8(n);
    EXPECT_EQ(surnames(QStringLiteral("Select * from MasterIndex Order By Surname")), expected);
    EXPECT_EQ(surnames(QStringLiteral("Select Surname & '' As Surname from MasterIndex Order By Surname & ''")), expected);
    // A computed column sorts as text too, when the order names it.
    EXPECT_EQ(surnames(QStringLiteral("Select UCase(Surname) As Surname from MasterIndex Order By 1")).size(), expected.size());
    auto sorted = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    sorted->setSort(QStringLiteral("Surname DESC"));
    auto reversed = sorted->OpenRecordset();
    QStringList down;
    for (; !reversed->isEOF(); reversed->MoveNext()) down << reversed->Fields("Surname").Value().toString();
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(down, expected);
}

TEST_F(CollationTest, EqualsLikeFindAndFilterMatchWithoutRegardToCaseButNotToAccents) {
    for (const auto& c : kMatches) {
        SCOPED_TRACE(c.criteria);
        const QString criteria = QString::fromUtf8(c.criteria);
        const QStringList expected = names(c.found);
        EXPECT_EQ(surnames(QStringLiteral("Select * from MasterIndex Where ") + criteria + QStringLiteral(" Order By Surname")),
                  expected);
        // FindFirst and FindNext visit the same rows, in the dynaset's order.
        auto rs = db->OpenRecordset(QStringLiteral("Select * from MasterIndex Order By Surname"), dao::dbOpenDynaset);
        QStringList found;
        for (rs->FindFirst(criteria); !rs->NoMatch(); rs->FindNext(criteria)) found << rs->Fields("Surname").Value().toString();
        EXPECT_EQ(found, expected);
        rs->setFilter(criteria);
        auto filtered = rs->OpenRecordset();
        EXPECT_EQ(filtered->isEOF() ? 0 : (filtered->MoveLast(), filtered->RecordCount()), expected.size());
    }
}

TEST_F(CollationTest, IndexesServeEqualsLikeAndOrder) {
    // The Names index covers Surname: = and a Like that starts with letters search it, accents or not.
    auto rs = db->OpenRecordset(QStringLiteral("MasterIndex"), dao::dbOpenDynaset);
    for (const char* criteria : {"Surname = 'évrard'", "Surname Like 'év*'", "Surname Like 'Smi*'", "Surname Like 'O''B*'"}) {
        SCOPED_TRACE(criteria);
        const QString plan = dao::detail::findQueryPlan(*rs, QString::fromUtf8(criteria));
        EXPECT_TRUE(plan.startsWith(QStringLiteral("SEARCH")) && plan.contains(QStringLiteral("INDEX MasterIndex.Names")))
            << plan.toStdString();
    }
    // A unique index takes two spellings that differ only in capitals as one key, and two accents as two.
    db->Execute(QStringLiteral("Create Table Places (Place Text(50))"));
    db->Execute(QStringLiteral("Create Unique Index Place On Places (Place)"));
    db->Execute(QStringLiteral("Insert Into Places Values ('Évreux')"), dao::dbFailOnError);
    db->Execute(QStringLiteral("Insert Into Places Values ('Evreux')"), dao::dbFailOnError);
    EXPECT_EQ(errorOf([&] { db->Execute(QStringLiteral("Insert Into Places Values ('ÉVREUX')"), dao::dbFailOnError); }), 3022);
}

TEST(TextOrder, ComparesLettersFirstThenAccentsAndTakesAsciiTheWayNocaseDoes) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    constexpr Case kCases[] = {
        {"Smith", "SMITH", 0},      {"smith", "Smyth", -1},      {"O'Brien", "Oakley", -1}, {"Mc Kay", "McKay", -1},
        {"a_b", "aB", -1},          {"ÉVRARD", "évrard", 0},     {"évrard", "Evrard", 1},   {"Évrard", "Ewart", -1},
        {"ÉVRARD", "ZOUCH", -1},    {"Łoś", "łoś", 0},           {"Łoś", "Los", 1},         {"Łoś", "Lowe", -1},
        {"Strauß", "STRAUSS", 0},   {"Strauß", "Straut", -1},    {"ẞ", "ß", 0},             {"Ó", "ó", 0},
        {"Ó Briain", "O'Brien", -1}, {"e\u0301", "é", 0},        {"éa", "eá", 1},           {"Ærø", "Aero", 1},
        {"Ærø", "Af", -1},          {"Zoë", "Zoe", 1},           {"", "a", -1},             {"abc", "ab", 1},
        // The same accented beginning, then ASCII or an accent: the rest decides as it would alone.
        {"Éva", "ÉVB", -1},         {"Évrard", "ÉVRARD", 0},     {"Éa\u0301", "Éa", 1},    {"Éa", "Éá", -1},
        {"Łoś", "ŁOS", 1},          {"Zoëa", "ZOËB", -1},        {"aé", "aéb", -1},         {"Straße", "STRASSE", 0},
        {"ée", "éE\u0301", -1},     {"Zoë", "Zoe\u0308", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int r = dao::compareText(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = dao::compareText(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(TextOrder, LikeMatchesLettersInAnyCaseAndRangesByTheOrder) {
    // Each pattern is matched against the text and, as SQL does, against its UTF-8 bytes: plain
    // prefixes of ASCII letters and digits decide on the bytes, anything an accent or a wildcard
    // could change goes the long way. Both must give the engine's answer.
    struct Case {
        const char* pattern;
        const char* value;
        bool match;
    };
    constexpr Case kCases[] = {
        {"év*", "ÉVRARD", true},  {"ev*", "Évrard", false}, {"Ł?Ś", "łoś", true},   {"[a-f]*", "Évrard", true},
        {"[!a-f]*", "Évrard", false}, {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"O'B*", "o'brien", true}, {"#*", "7th", true},      {"S*H", "smith", true},   {"*[*]*", "a*b", true},
        {"Sm*", "Smith", true},          {"sm*", "SMYTH", true},         {"Sm*", "Sam", false},
        {"Sm*", "S", false},             {"Sm*", "Sm", true},            {"Sm*", "", false},
        {"18*", "1851", true},           {"18*", "1751", false},         {"Sm*", "Smé", true},
        {"Sm*", "Śmith", false},         {"Sm*", "Sm\u0301ith", false},  {"Sm*", "Sm\u0301", false},
        {"Lo*", "Łoś", false},           {"Str*", "Straße", true},       {"Strauß*", "STRAUẞEN", true},
        {"Sm?th*", "Smith", true},       {"[s]m*", "Smith", true},       {"*", "", true},
        {"*", "Smith", true},            {"Sm**", "Smith", true},        {"", "", true},
        {"Sm", "Smith", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.value);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(dao::likeMatches(pattern, QString::fromUtf8(c.value)), c.match);
        EXPECT_EQ(dao::detail::LikePattern(pattern).matchesUtf8(c.value, static_cast<int>(qstrlen(c.value))), c.match);
    }
}
