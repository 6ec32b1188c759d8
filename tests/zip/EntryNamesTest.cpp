// Stored names: where they may be extracted to, and how the files to process match them.

#include "zip/EntryNames.h"

#include <gtest/gtest.h>

using archive::names::matches;
using archive::names::safeRelativePath;

TEST(SafeRelativePath, KeepsNamesInsideTheTargetAndRefusesTheRest) {
    // A null path marks a stored name that must be refused.
    struct Case { const char* stored; const char* path; };   // path nullptr: refused
    // Backslashes become slashes, and dot and doubled separators drop out, while two dots inside a
    // name are kept. A name that climbs above the target, is absolute, carries a drive, or is
    // empty after cleaning is refused.
    constexpr Case cases[] = {
        {"a.txt", "a.txt"},
        {"docs/old/a.txt", "docs/old/a.txt"},
        {"docs\\old\\a.txt", "docs/old/a.txt"},
        {"docs/", "docs/"},
        {"./docs//a.txt", "docs/a.txt"},
        {"a..b/c..", "a..b/c.."},
        {"../evil", nullptr},
        {"docs/../../evil", nullptr},
        {"docs\\..\\..\\evil", nullptr},
        {"/etc/x", nullptr},
        {"\\etc\\x", nullptr},
        {"C:\\Windows\\x", nullptr},
        {"c:x", nullptr},
        {"./", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto got = safeRelativePath(QString::fromLatin1(c.stored));
        if (c.path) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, QString::fromLatin1(c.path));
        } else {
            // gtest streams the message only on failure, and then got holds a value, so the
            // message shows the path that was wrongly accepted.
            EXPECT_FALSE(got.has_value()) << got->toStdString();
        }
    }
}

TEST(NameMatch, WildcardsAndExactNames) {
    struct Case { const char* pattern; const char* name; bool match; };
    // Wildcard patterns match regardless of case, but an exact name must match its case too. A
    // star crosses folder separators and may match nothing, and a question mark stands for exactly
    // one character.
    constexpr Case cases[] = {
        {"Gen*.mdb", "Gencivil.mdb", true},  {"Gen*.mdb", "GENCIVIL.MDB", true}, {"Gen*.mdb", "Gencivil.mdb.bak", false},
        {"Lay*.grx", "Layout1.grx", true},   {"Book.bmp", "Book.bmp", true},     {"Book.bmp", "book.bmp", false},
        {"docs/*", "docs/a/b.txt", true},    {"?.txt", "a.txt", true},           {"?.txt", "ab.txt", false},
        {"*", "", true},                     {"a*b*c", "aXbYc", true},           {"a*b*c", "aXbY", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(matches(QString::fromLatin1(c.pattern), QString::fromLatin1(c.name)), c.match);
    }
}
