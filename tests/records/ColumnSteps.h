#pragma once
// Steps of the user-column tests that every record window takes alike: the new-column dialog
// answered as the user types into it, and a grid column's heading clicked.

#include "WhenModal.h"
#include "grid/Grid.h"
#include "records/Column.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace test {

struct NewColumnInput {
    QString name;
    QString size;
    bool date = false;
    QString title;
    QString defaultValue;
};

// The next new-column dialog is typed into and ended with a button ("cmdOK", "cmdCANCEL") or,
// with "close", its close box.
inline void answerNewColumnNext(const NewColumnInput& in, const char* button = "cmdOK") {
    whenModal<records::Column>([=](records::Column* d) {
        QApplication::setActiveWindow(d);
        QTest::keyClicks(d->Text1(0), in.name);
        if (in.date) d->findChild<QCheckBox*>("chkDATE")->click();
        else QTest::keyClicks(d->Text1(1), in.size);
        d->Text1(2)->setFocus();   // leaving the size box sets the default box's limit
        QTest::keyClicks(d->Text1(2), in.title);
        QTest::keyClicks(d->Text1(3), in.defaultValue);
        if (QLatin1String(button) == QLatin1String("close")) d->close();
        else d->findChild<QPushButton*>(button)->click();
    });
}

// Clicks the heading of the column bound to the field, which selects that column.
inline void clickHeading(grid::Grid* grid, const QString& field) {
    const int col = grid->Columns().indexOf(field);
    ASSERT_GE(col, 0) << field.toStdString();
    grid->scrollTo(grid->model()->index(0, col));
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, 5));
    ASSERT_EQ(grid->SelStartCol(), col);
}

}  // namespace test
