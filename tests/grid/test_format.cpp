/*
 * Checks the grid's conversions between values and text, table by table: formatValue turns a
 * value, a format string and a field type into display text; parseText reads typed text back into
 * a value of a field type; keyCode and shiftState turn a Qt key event into a numeric code and a
 * modifier mask. Two fixture tests then use a live grid. One runs the shared format cases through
 * real columns, storing each value in a scratch table column of matching type. The other has
 * RowColChange throw once, during ReBind and during column removal, and checks that the grid still
 * edits and writes afterwards.
 */
#include "DateReadingCases.h"
#include "FormatCases.h"
#include "GridFixture.h"

#include "dao/Constants.h"
#include "dao/DateValue.h"
#include "datactl/Values.h"
#include "grid/Format.h"
#include "grid/KeyCodes.h"

#include <QDateTime>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// One row of the local format table: the value given, the format string, the dao field type and
// the text expected back.
struct FormatCase {
    QVariant value;
    const char* format;
    int fieldType;
    const char* text;
};

// Both moments are built through dao::dateValue, so expected values are in the same form as the
// engine's dates; kDay has a midnight time, so date-only formats and parses compare exactly.
const QDateTime kMorning = dao::dateValue(QDate(1851, 3, 30), QTime(9, 5, 7));
const QDateTime kDay = dao::dateValue(QDate(1881, 4, 3), QTime(0, 0));

// "#" shows zero as empty text while "0" shows it. In a format with several sections, the second
// takes negatives without their sign and the third takes zero. A text value is formatted as a time
// only when it reads as one. Booleans use -1 for true.
const FormatCase kFormats[] = {
    {QVariant(), "#", dao::dbInteger, ""},
    {5, "#", dao::dbInteger, "5"},
    {0, "#", dao::dbInteger, ""},                 // "#" shows nothing for nothing
    {0, "0", dao::dbInteger, "0"},
    {1234567.891, "#,##0.00", dao::dbDouble, "1,234,567.89"},
    {-3.5, "0.0", dao::dbDouble, "-3.5"},
    {-3.5, "0.0;(0.0)", dao::dbDouble, "(3.5)"},
    {0.0, "0.0;(0.0);\"nil\"", dao::dbDouble, "nil"},
    {0.256, "0.0%", dao::dbDouble, "25.6%"},
    {7, "000", dao::dbLong, "007"},
    {2.5, "Fixed", dao::dbDouble, "2.50"},
    {1234.5, "Standard", dao::dbDouble, "1,234.50"},
    {kDay, "dd mmm yyyy", dao::dbDate, "03 Apr 1881"},
    {kDay, "d mmmm yy", dao::dbDate, "3 April 81"},
    {kDay, "dddd", dao::dbDate, "Sunday"},
    {kDay, "", dao::dbDate, "03/04/1881"},
    {kMorning, "hh:mm:ss", dao::dbDate, "09:05:07"},   // m after h is minutes
    {kMorning, "h:nn AM/PM", dao::dbDate, "9:05 AM"},
    {kMorning, "Short Date", dao::dbDate, "30/03/1851"},
    {QString("12:30"), "hh:mm:ss", dao::dbText, "12:30:00"},   // text that reads as a time
    {QString("soon"), "hh:mm:ss", dao::dbText, "soon"},        // text that does not stays as it is
    {QString("O'Brien"), ">", dao::dbText, "O'BRIEN"},
    {QString("O'Brien"), "", dao::dbText, "O'Brien"},
    {-1, "", dao::dbBoolean, "True"},
    {0, "Yes/No", dao::dbBoolean, "No"},
    {-1, "On/Off", dao::dbBoolean, "On"},
};

// allowZeroLength decides whether empty text becomes "" or Null; ok says whether parseText must
// accept the text; value is compared only when ok is true.
struct ParseCase {
    const char* text;
    int fieldType;
    bool allowZeroLength;
    bool ok;
    QVariant value;
};

// Integer texts round halves to even (2.5 gives 2, 3.5 gives 4) and are refused out of range:
// 40000 for dbInteger, 256 for dbByte. An impossible date such as 31/2 is refused rather than
// rolled into March.
const ParseCase kParses[] = {
    {"O'Brien", dao::dbText, false, true, QString("O'Brien")},
    {"", dao::dbText, false, true, QVariant()},           // empty text is Null where the field wants no ""
    {"", dao::dbText, true, true, QString("")},
    {"1,234", dao::dbLong, false, true, 1234},
    {"2.5", dao::dbInteger, false, true, 2},              // halves round to even
    {"3.5", dao::dbInteger, false, true, 4},
    {"40000", dao::dbInteger, false, false, QVariant()},  // past the 16-bit range
    {"256", dao::dbByte, false, false, QVariant()},
    {"old", dao::dbInteger, false, false, QVariant()},
    {" 12 ", dao::dbInteger, false, true, 12},
    {"", dao::dbInteger, false, true, QVariant()},
    {"yes", dao::dbBoolean, false, true, -1},
    {"maybe", dao::dbBoolean, false, false, QVariant()},
    {"3/4/1881", dao::dbDate, false, true, kDay},         // day before month
    {"3 Apr 1881", dao::dbDate, false, true, kDay},
    {"30 March 1851 09:05:07", dao::dbDate, false, true, kMorning},
    {"31/2/1881", dao::dbDate, false, false, QVariant()},
    {"1.5e3", dao::dbDouble, false, true, 1500.0},
};

}  // namespace

TEST(NumberFormat, FormatsValuesAsTheFormatAsks) {
    for (const auto& c : kFormats) {
        // The trace names the format and value, so a failing row in the loop can be found.
        SCOPED_TRACE(std::string(c.format) + " / " + c.value.toString().toStdString());
        EXPECT_EQ(grid::formatValue(c.value, QString::fromLatin1(c.format), c.fieldType), QString::fromLatin1(c.text));
    }
}

TEST(CellText, ReadsTypedTextAsAValueOfTheFieldsType) {
    for (const auto& c : kParses) {
        SCOPED_TRACE(std::string(c.text) + " as type " + std::to_string(c.fieldType));
        // Seeded with a sentinel, so a refused text can be shown to leave the output alone.
        QVariant value = QStringLiteral("untouched");
        EXPECT_EQ(datactl::parseText(QString::fromLatin1(c.text), c.fieldType, c.allowZeroLength, value), c.ok);
        if (c.ok) {
            // Null-ness is checked on its own, so Null and the empty string are told apart
            // explicitly and not only through QVariant equality.
            EXPECT_EQ(value.isNull(), c.value.isNull());
            EXPECT_EQ(value, c.value);
        } else {
            // A refused text must not write to the output variable.
            EXPECT_EQ(value, QVariant(QStringLiteral("untouched")));
        }
    }
}

// A Date field typed into reads its text as the engine does: the shared table of texts read as dates.
TEST(CellText, ReadsEachSharedDateCaseAsTheEngineDoes) {
    // Only cases flagged for the grid-column route apply here; the rest of the shared table is for
    // other readers.
    for (const auto& c : test::dateReadingCases()) {
        if (!(c.routes & test::kReadGridColumn)) continue;
        SCOPED_TRACE(testing::PrintToString(c));
        QVariant value = QStringLiteral("untouched");
        // A case whose expected date is invalid is one the reader must refuse.
        EXPECT_EQ(datactl::parseText(QString::fromUtf8(c.text), dao::dbDate, false, value), c.date.isValid());
        if (c.date.isValid()) {
            EXPECT_EQ(value.toDateTime(), c.date);
        }
    }
}

TEST(KeyCodes, AreTheDesktopsVirtualKeys) {
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
        int shift;
    };
    // Ctrl+Shift+R keeps R's code while the two masks combine by OR; the keypad and shifted-symbol
    // rows check that each of these keys gets one fixed code.
    const KeyCase cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Qt::Key_R, Qt::ControlModifier, 82, grid::vbCtrlMask},
        {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, 82, grid::vbCtrlMask | grid::vbShiftMask},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Qt::Key_F12, Qt::AltModifier, 123, grid::vbAltMask},
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49, grid::vbShiftMask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A synthetic press event is enough, since only the two mapping functions read it and no
        // widget receives it.
        QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(grid::keyCode(&e), c.code);
        EXPECT_EQ(grid::shiftState(&e), c.shift);
    }
}

// ---- the shared table of format cases through a grid column, and handlers that throw

using gridtest::GridTest;

TEST_F(GridTest, AColumnsNumberFormatGivesEachSharedCaseItsText) {
    // One typed column per kind of value, so each case can be stored in a field whose type the
    // formatter then sees.
    db->Execute("CREATE TABLE Formats (Id LONG, D DATETIME, N DOUBLE, T TEXT(50), B YESNO)");
    std::vector<const test::FormatCase*> cases;
    for (const auto& c : test::formatCases())
        if (c.routes & test::kGridColumn) cases.push_back(&c);
    // Maps a case's value type to its scratch column: dates to D, strings to T, booleans to B,
    // anything else to the numeric N.
    auto columnOf = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::QDateTime: return QStringLiteral("D");
        case QMetaType::QString: return QStringLiteral("T");
        case QMetaType::Bool: return QStringLiteral("B");
        default: return QStringLiteral("N");
        }
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString column = columnOf(cases[i]->value);
        // Booleans are written as -1 for true and 0 for false rather than as a bool, matching the
        // boolean values of the local table.
        const QVariant stored = cases[i]->value.typeId() == QMetaType::Bool ? QVariant(cases[i]->value.toBool() ? -1 : 0)
                                                                              : cases[i]->value;
        // Id is the case's index, so ORDER BY Id puts case i on grid row i, the row CellText reads
        // back below.
        db->Execute(QStringLiteral("INSERT INTO Formats (Id, %1) VALUES (?, ?)").arg(column), {static_cast<int>(i), stored});
    }
    openGrid(QStringLiteral("SELECT * FROM Formats ORDER BY Id"));
    for (size_t i = 0; i < cases.size(); ++i) {
        const test::FormatCase& c = *cases[i];
        SCOPED_TRACE(testing::PrintToString(c));
        grid::Column& column = grid->Columns(columnOf(c.value));
        // Each case sets the format of its whole column before reading only its own row, so a
        // later case's format cannot disturb a check already made.
        column.setNumberFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(column.CellText(static_cast<long>(i)), QString::fromUtf8(c.text));
    }
}

TEST_F(GridTest, AHandlerThatThrowsOnceLeavesTheGridEditing) {
    // Once from ReBind and once from removing the current column: each time the handler's error
    // reaches the caller, and the cells can still be typed into and written.
    struct Case {
        const char* name;
        std::function<void(grid::Grid*)> act;
    };
    const Case cases[] = {
        {"ReBind", [](grid::Grid* g) { g->ReBind(); }},
        {"column removal", [](grid::Grid* g) { g->Columns().Remove(g->Col()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openGrid();
        // With failures at 1 the first call throws and leaves it at 0. Any later call takes it
        // below zero, so the check after the act also proves RowColChange fired exactly once.
        int failures = 1;
        grid->RowColChange = [&](const QByteArray&, int) {
            if (failures-- > 0) throw std::runtime_error("the window's handler failed");
        };
        EXPECT_THROW(c.act(grid), std::runtime_error);
        EXPECT_EQ(failures, 0);
        // Focus and the position are set again, since the thrown call may have left either
        // anywhere.
        grid->setFocus();
        grid->setRow(0);
        grid->setCol(grid->Columns(QStringLiteral("Forename")).ColIndex());
        QTest::keyClicks(grid, "Ashby");
        EXPECT_TRUE(grid->EditActive());
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(stored(QStringLiteral("SELECT Forename FROM People WHERE Uniquekey = 1")).toString(), QStringLiteral("Ashby"));
        // Puts row 1's names back, since every case opens a fresh grid on the same database.
        db->Execute("UPDATE People SET Surname = 'Abbot', Forename = 'Anne' WHERE Uniquekey = 1");
        // Destroying the window lets the next case's openGrid build a new one.
        window.reset();
    }
}
