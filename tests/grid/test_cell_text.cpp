// A cell's one line of text drawn by the grid's short way is the same picture, pixel for pixel, as
// the same text drawn into the cell's rectangle the long way; texts the short way cannot draw
// exactly still come out the same, by the long way.

#include "GridFixture.h"

#include "grid/GridParts.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One font to draw with; entries that give only family, size, bold and italic get no line under,
// through or over the text.
struct FontCase {
    const char* family;
    int points;
    bool bold;
    bool italic;
    bool underline = false;
    bool strikeOut = false;   // goes the long way
    bool overline = false;    // likewise
};

// Ten fonts: the last three each turn on one of underline, strike-out and overline, so every kind
// of decoration line is compared.
const FontCase kFonts[] = {
    {"DejaVu Sans", 8, false, false}, {"DejaVu Sans", 9, false, false}, {"DejaVu Sans", 10, true, false},
    {"DejaVu Sans", 12, false, true}, {"DejaVu Serif", 11, false, false}, {"DejaVu Sans Mono", 9, false, false},
    {"Liberation Sans", 8, false, false}, {"DejaVu Sans", 9, false, false, true, false},
    {"DejaVu Serif", 10, true, false, false, true}, {"DejaVu Sans", 10, false, false, false, false, true},
};

// Sixteen texts: accented Latin, Greek, Cyrillic and Arabic, a text wider than any cell, an
// ampersand, spaces at either end, a line break, a soft hyphen and the empty string, each drawn
// under every font, alignment and cell.
const char16_t* const kTexts[] = {
    u"BROWN", u"O'Brien", u"Zoë Ñúñez-Løvås", u"  leading spaces", u"trailing spaces   ", u"1851",
    u"A text far longer than any cell of the grid is wide, cut off at the cell's right edge",
    u"&Mnemonic & ampersand", u"Tab\there",                  // the tab goes the long way
    u"Line\nbreak", u"Soft\u00ADhyphen", u"Ελληνικά", u"Ђорђе", u"عربي", u"Dvořák", u"",
};

// The empty alignment and AlignAbsolute are included, so the short way must treat a missing flag,
// and left taken literally, just as drawText does.
const Qt::Alignment kAlignments[] = {
    Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom,
    Qt::AlignVCenter, Qt::Alignment(), Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter,
    Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
};

// Cells of several heights, one lower than a line of text and one at an odd offset.
const QRect kCells[] = {QRect(3, 1, 140, 16), QRect(7, 4, 90, 15), QRect(3, 1, 200, 9), QRect(11, 2, 120, 41)};

// Draws into a fresh white 240 by 48 image clipped to the cell, so ink outside the cell shows as a
// difference; 240 by 48 holds the widest cell (3 + 200) and the deepest (2 + 41). The long way
// adds TextSingleLine so a line break is not laid out as a second line.
QImage drawn(const QFont& font, const QRect& cell, Qt::Alignment alignment, const QString& text, bool shortWay) {
    QImage image(240, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setClipRect(cell);
    if (shortWay) grid::drawCellLine(painter, cell, alignment, text);
    else painter.drawText(cell, int(alignment) | Qt::TextSingleLine, text);
    return image;
}

// Ten fonts, sixteen texts, eight alignments and four cells give 5120 comparisons, each of two
// whole images.
TEST(CellTextTest, TheShortWayDrawsEveryLineAsTheCellRectangleDoes) {
    for (const FontCase& f : kFonts) {
        QFont font(QString::fromLatin1(f.family));
        font.setPointSize(f.points);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        font.setStrikeOut(f.strikeOut);
        font.setOverline(f.overline);
        for (const char16_t* t : kTexts) {
            const QString text = QString::fromUtf16(t);
            for (const Qt::Alignment alignment : kAlignments) {
                for (const QRect& cell : kCells) {
                    const QImage expected = drawn(font, cell, alignment, text, false);
                    // Something is drawn, so that two blank pictures prove nothing.
                    if (!text.trimmed().isEmpty() && cell.height() > 10) {
                        QImage blank(expected.size(), expected.format());
                        blank.fill(Qt::white);
                        ASSERT_NE(expected, blank) << qPrintable(text);
                    }
                    // The message names font, text, alignment and cell height, so one failing case
                    // among the 5120 can be found.
                    EXPECT_EQ(drawn(font, cell, alignment, text, true), expected)
                        << f.family << " " << f.points << (f.bold ? " bold" : "") << (f.italic ? " italic" : "") << (f.underline ? " underlined" : "")
                        << (f.strikeOut ? " struck" : "") << " \""
                        << qPrintable(text) << "\" alignment " << int(alignment) << " cell " << cell.height();
                }
            }
        }
    }
}

// Here the painter lays out right to left; both alignments tried have a horizontal side that
// depends on that direction, since AlignLeft without AlignAbsolute is taken logically.
TEST(CellTextTest, ARightToLeftPainterKeepsTheLongWay) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    const QRect cell(3, 1, 140, 16);
    for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter), Qt::Alignment(Qt::AlignVCenter)}) {
        QImage shortWay(240, 48, QImage::Format_ARGB32_Premultiplied);
        QImage longWay(240, 48, QImage::Format_ARGB32_Premultiplied);
        // Both images get the same set-up, with no clip or pen unlike drawn(); only the drawing
        // call differs.
        for (QImage* image : {&shortWay, &longWay}) {
            image->fill(Qt::white);
            QPainter painter(image);
            painter.setLayoutDirection(Qt::RightToLeft);
            painter.setFont(font);
            if (image == &shortWay) grid::drawCellLine(painter, cell, alignment, QStringLiteral("BROWN"));
            else painter.drawText(cell, int(alignment) | Qt::TextSingleLine, QStringLiteral("BROWN"));
        }
        EXPECT_EQ(shortWay, longWay) << int(alignment);
    }
}

}  // namespace
