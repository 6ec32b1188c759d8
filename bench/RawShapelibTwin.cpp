// shapelib doing the dBase benchmark's work by itself (RawShapelibTwin.h).
#include "RawShapelibTwin.h"

#include "RawSqliteTwin.h"

#include "dao/foreign/TextDecoder.h"
#include "dao/DateValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QVariant>

#include <cstdio>

#include <shapefil.h>

namespace bench {

namespace {
// The memo of a dBase III .dbt: blocks of 512 bytes, the text up to its end mark.
QByteArray readMemo(QFile& dbt, int block) {
    QByteArray text;
    // Block 3, for example, starts at byte 1536; a failed seek, or reaching the end of the file,
    // returns what has been gathered.
    if (!dbt.seek(qint64(block) * 512)) return text;
    for (;;) {
        const QByteArray chunk = dbt.read(512);
        if (chunk.isEmpty()) return text;
        const qsizetype end = chunk.indexOf('\x1A');
        if (end >= 0) return text + chunk.left(end);
        text += chunk;
    }
}

}  // namespace

// Returns the rows read and the characters of every value as text; a .dbf that does not open gives
// the default RawDbfRead, deleted records are skipped and not counted, and null values add no
// characters.
RawDbfRead readDbfWithShapelib(const QString& dbfPath, const QString& dbtPath) {
    using dao::foreign::TextDecoder;
    RawDbfRead read;
    DBFHandle dbf = DBFOpen(QFile::encodeName(dbfPath).constData(), "rb");
    if (!dbf) return read;
    QFile dbt(dbtPath);
    dbt.open(QIODevice::ReadOnly);
    const int records = DBFGetRecordCount(dbf);
    const int fields = DBFGetFieldCount(dbf);
    // Each value decoded as the engine hands it out (text from Windows-1252, which the table
    // declares; numbers; days as a date and time; Yes/No as -1 or 0), then read as text.
    for (int r = 0; r < records; ++r) {
        if (DBFIsRecordDeleted(dbf, r)) continue;
        ++read.rows;
        for (int f = 0; f < fields; ++f) {
            if (DBFIsAttributeNULL(dbf, r, f)) continue;
            QVariant value;
            switch (DBFGetNativeFieldType(dbf, f)) {
            case 'N': value = DBFReadDoubleAttribute(dbf, r, f); break;
            case 'D': {
                const char* t = DBFReadStringAttribute(dbf, r, f);
                // Reads length ASCII digits from position from of the YYYYMMDD text, so "19230407"
                // gives year 1923, month 4, day 7.
                auto number = [t](int from, int length) {
                    int n = 0;
                    for (int i = from; i < from + length; ++i) n = n * 10 + (t[i] - '0');
                    return n;
                };
                value = dao::dateValue(QDate(number(0, 4), number(4, 2), number(6, 2)));
                break;
            }
            case 'L': value = *DBFReadLogicalAttribute(dbf, r, f) == 'T' ? -1 : 0; break;
            // The memo field holds the number of the memo's first 512-byte block in the .dbt.
            case 'M': value = TextDecoder::decode(readMemo(dbt, DBFReadIntegerAttribute(dbf, r, f)), TextDecoder::Encoding::Cp1252); break;
            default: value = TextDecoder::decode(QByteArray(DBFReadStringAttribute(dbf, r, f)), TextDecoder::Encoding::Cp1252); break;
            }
            read.characters += value.toString().size();
        }
    }
    DBFClose(dbf);
    return read;
}

// Writes one record per row of select, reading columns 0 to 7 in the order of the fields added
// below; returns the rows written, or -1 when the .dbf cannot be made.
int writeDbfWithShapelib(RawDatabase& database, const QString& select, const QString& base) {
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(base + QStringLiteral(".dbf")).constData(), "LDID/87");
    if (!dbf) return -1;
    DBFAddField(dbf, "Surname", FTString, 40, 0);
    DBFAddField(dbf, "Forename", FTString, 40, 0);
    DBFAddNativeFieldType(dbf, "Born", 'D', 8, 0);
    DBFAddField(dbf, "Age", FTInteger, 11, 0);
    DBFAddField(dbf, "Weight", FTDouble, 20, 5);
    DBFAddNativeFieldType(dbf, "Alive", 'L', 1, 0);
    DBFAddField(dbf, "Place", FTString, 60, 0);
    DBFAddNativeFieldType(dbf, "Notes", 'M', 10, 0);
    QFile dbt(base + QStringLiteral(".dbt"));
    dbt.open(QIODevice::WriteOnly);
    // The first 512-byte block is kept as the .dbt's header, so the first memo starts at block 1.
    dbt.write(QByteArray(512, '\0'));
    int r = 0;
    database.eachRow(select, [&](const RawRow& row) {
        for (int f : {0, 1, 6})
            if (!row.isNull(f)) DBFWriteStringAttribute(dbf, r, f, QString::fromUtf8(row.text(f)).toLatin1().constData());
        if (!row.isNull(2)) {
            const QByteArray iso(row.text(2));
            // Drops the dashes of the ISO date: "1923-04-07" becomes "19230407".
            DBFWriteStringAttribute(dbf, r, 2, (iso.left(4) + iso.mid(5, 2) + iso.mid(8, 2)).constData());
        }
        if (!row.isNull(3)) DBFWriteIntegerAttribute(dbf, r, 3, static_cast<int>(row.integer(3)));
        if (!row.isNull(4)) DBFWriteDoubleAttribute(dbf, r, 4, row.real(4));
        // Alive is written for every row: T when column 5's integer is non-zero, else F.
        DBFWriteLogicalAttribute(dbf, r, 5, row.integer(5) ? 'T' : 'F');
        if (!row.isNull(7)) {
            const qint64 block = dbt.pos() / 512;
            // The memo ends with two 0x1A marks and is padded to whole blocks: 700 bytes of text
            // plus 2 is 702, padded with 322 zeros to 1024, so the next memo starts on a block
            // boundary, as dbt.pos() / 512 assumes.
            QByteArray memo = QString::fromUtf8(row.text(7)).toLatin1() + "\x1A\x1A";
            memo += QByteArray((512 - memo.size() % 512) % 512, '\0');
            dbt.write(memo);
            DBFWriteIntegerAttribute(dbf, r, 7, static_cast<int>(block));
        }
        ++r;
    });
    DBFClose(dbf);
    return r;
}

// Every field is text, names[i] with widths[i]; the table is built under a .tmp.dbf name and
// renamed onto path only after DBFClose, and a failed rename returns -1.
int writeTextDbfWithShapelib(RawDatabase& database, const QString& select, const QStringList& names, const QList<int>& widths,
                             const QString& path) {
    const QString temp = path + QStringLiteral(".tmp.dbf");
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(temp).constData(), "LDID/87");
    if (!dbf) return -1;
    for (qsizetype i = 0; i < names.size(); ++i) DBFAddField(dbf, names[i].toLatin1().constData(), FTString, widths[i], 0);
    int r = 0;
    database.eachRow(select, [&](const RawRow& row) {
        for (int f = 0; f < names.size(); ++f)
            if (!row.isNull(f)) DBFWriteStringAttribute(dbf, r, f, QString::fromUtf8(row.text(f)).toLatin1().constData());
        ++r;
    });
    DBFClose(dbf);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) return -1;
    return r;
}

}  // namespace bench
