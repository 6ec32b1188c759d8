#pragma once
// The pictures of a version-1 installation. There a picture stood in a row of the old `Pictures`
// table, which the rows of `Names` point to by their `Pickey`; the migration copies each pair of
// name and picture as one record of the pictures type (JM). Version 2 keeps a record's picture in
// the `Pictures` table of the record's own database, one row per record under the record's key,
// where the picture window finds it.
//
// The old table's columns are not fixed: its picture is its long binary column, its caption the
// column whose name holds "caption", its file name the column whose name holds "file". A picture
// that the old program stored wrapped as an OLE object is unwrapped to the picture inside, so that
// the picture window can show it; a picture given only by its file name is read from that file in
// the old folder.

#include "Migrate/OldDatabase.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace migrate {

// Where the picture's parts stand among the columns of the old rows; -1 for a part there is none of.
struct PictureColumns {
    int image = -1;
    int caption = -1;
    int fileName = -1;
    static PictureColumns of(const std::vector<OldField>& fields);
};

// One old picture as the new Pictures row receives it.
struct OldPicture {
    QByteArray image;   // bytes the picture window can show, or as stored when no picture is found in them
    QString caption;
    QString fileName;
    bool isEmpty() const { return image.isEmpty() && caption.isEmpty() && fileName.isEmpty(); }
};

// The picture of the current old row. A file name is looked up, by its last part alone, in the old
// folder; a file that is not there leaves the picture without its image.
OldPicture pictureOf(const OldRows& rows, const PictureColumns& columns, const QString& oldFolder);

// The picture that stored bytes hold: the bytes themselves when they are a picture, else the first
// whole picture (BMP, JPEG, GIF or PNG) found inside them, as in an OLE object's wrapping; the bytes
// as they are when neither.
QByteArray shownPicture(const QByteArray& stored);

}  // namespace migrate
