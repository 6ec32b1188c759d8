// Saving a layout onto a full disk fails with the file's name and leaves the layout file as it was.
#include "FullDisk.h"
#include "dao/DaoError.h"
#include "grid/GridErrors.h"
#include "grid/Layout.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(LayoutFileOnAFullDisk, SavingFailsAndKeepsTheOldFile) {
    // file() gives a path on the full-disk fixture; nothing is full until fill() is called.
    test::FullDisk disk;
    const QString path = disk.file(QStringLiteral("LayCB.grx"));
    grid::GridLayout layout;
    grid::ColumnLayout column;
    column.caption = QStringLiteral("Surname");
    column.dataField = QStringLiteral("Surname");
    layout.columns.append(column);
    grid::LayoutFile::save(path, QStringLiteral("BirthIndex"), layout);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The bytes written while space remained, kept to compare after the failed save.
    const QByteArray old = before.readAll();
    before.close();
    disk.fill();

    column.caption = QStringLiteral("Family name");
    // The second save adds layout "Other" with two columns, so the new text is longer than the
    // old.
    layout.columns.append(column);
    try {
        grid::LayoutFile::save(path, QStringLiteral("Other"), layout);
        FAIL() << "a save onto a full disk reported success";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number, grid::kErrLayoutWrite);
        EXPECT_TRUE(e.description.contains(path)) << e.description.toStdString();
        // The description must carry the system's message for a full device as well as the path.
        EXPECT_TRUE(e.description.contains(QStringLiteral("No space left on device"))) << e.description.toStdString();
    }
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The failed save leaves the old bytes unchanged, and the first layout still loads with its
    // one column.
    EXPECT_EQ(after.readAll(), old);
    EXPECT_EQ(grid::LayoutFile::load(path, QStringLiteral("BirthIndex")).columns.size(), 1);
}
