/*
 * Takes a picture, its caption and its file name from a row of an old picture table, and turns the
 * stored bytes into bytes that QImage can load. PictureColumns::of assigns the column roles once
 * per table from the field types and names. pictureOf then reads one row with those roles, and
 * reads a file in the old folder when the row holds no image bytes. shownPicture, applied last,
 * looks through bytes that do not load for the earliest embedded BMP, JPEG, GIF or PNG start that
 * does load.
 */
#include "Migrate/Pictures.h"

#include "core/Files.h"
#include "dao/Constants.h"

#include <QFile>
#include <QImage>

namespace migrate {

namespace {

// A column's name without the table that a join puts in front of it.
QString plainName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

bool loads(const QByteArray& bytes) {
    QImage image;
    return !bytes.isEmpty() && image.loadFromData(bytes);
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 v = 0;
    // The byte at at+3 is the most significant: bytes 36 00 01 00 give 0x00010036.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The picture that starts at a position, cut to its own length where its header gives one.
QByteArray pictureAt(const QByteArray& bytes, qsizetype at) {
    // A BMP header keeps the file's size in the four bytes after "BM". A size under 26, or one
    // running past the end of the data, rejects that start. Pictures of other formats are taken to
    // the end of the data.
    if (bytes.mid(at, 2) == "BM" && at + 6 <= bytes.size()) {
        const quint32 size = littleEndian32(bytes, at + 2);
        if (size >= 26 && size <= static_cast<quint32>(bytes.size() - at)) return bytes.mid(at, size);
        return {};
    }
    return bytes.mid(at);
}

}  // namespace

PictureColumns PictureColumns::of(const std::vector<OldField>& fields) {
    PictureColumns c;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString name = plainName(fields[i].name);
        const int at = static_cast<int>(i);
        // Each column takes at most one role, checked in the order image, caption, file name, so a
        // text column named "FileCaption" becomes the caption.
        if (c.image < 0 && (fields[i].type == dao::dbLongBinary || fields[i].type == dao::dbBinary)) c.image = at;
        else if (c.caption < 0 && name.contains(QLatin1String("caption"), Qt::CaseInsensitive)) c.caption = at;
        else if (c.fileName < 0 && name.contains(QLatin1String("file"), Qt::CaseInsensitive)) c.fileName = at;
    }
    return c;
}

OldPicture pictureOf(const OldRows& rows, const PictureColumns& columns, const QString& oldFolder) {
    OldPicture p;
    auto text = [&](int at) {
        if (at < 0) return QString();
        const QVariant v = rows.value(at);
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    p.caption = text(columns.caption);
    p.fileName = text(columns.fileName);
    if (columns.image >= 0) {
        const QVariant v = rows.value(columns.image);
        if (!v.isNull()) p.image = v.toByteArray();
    }
    if (p.image.isEmpty() && !p.fileName.isEmpty()) {
        // Only the name's last part counts: the old program ran on another machine, and a name read
        // from the old data never leads outside the old folder.
        QString name = p.fileName;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        if (core::isPlainFileName(name)) {
            QFile file(core::findFile(oldFolder, name));
            if (file.open(QIODevice::ReadOnly)) p.image = file.readAll();
        }
    }
    // The normalising step also applies to bytes read from a file.
    p.image = shownPicture(p.image);
    return p;
}

QByteArray shownPicture(const QByteArray& stored) {
    if (stored.isEmpty() || loads(stored)) return stored;
    static const QByteArray kStarts[] = {QByteArrayLiteral("BM"), QByteArrayLiteral("\xFF\xD8\xFF"),
                                         QByteArrayLiteral("GIF87a"), QByteArrayLiteral("GIF89a"),
                                         QByteArrayLiteral("\x89PNG\r\n\x1A\n")};
    qsizetype best = -1;
    QByteArray found;
    for (const QByteArray& start : kStarts) {
        for (qsizetype at = stored.indexOf(start); at >= 0; at = stored.indexOf(start, at + 1)) {
            // A start at or beyond the best position found so far cannot give an earlier picture,
            // so the search for this start stops.
            if (best >= 0 && at >= best) break;
            const QByteArray candidate = pictureAt(stored, at);
            if (loads(candidate)) {
                best = at;
                found = candidate;
                break;
            }
        }
    }
    // When no embedded picture loads, the stored bytes are returned unchanged.
    return best >= 0 ? found : stored;
}

}  // namespace migrate
