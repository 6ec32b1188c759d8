#include "exchange/TypeList.h"

#include <QFontMetrics>
#include <QListWidget>

#include <algorithm>

namespace exchange {

namespace {

// The list made taller by that many pixels, and what lies under it in its window (what starts below
// its bottom within its width) moved down as far, the window taller with them.
void growDown(QListWidget* list, int pixels) {
    QWidget* window = list->parentWidget();
    const QRect was = list->geometry();
    for (QWidget* below : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = below->geometry();
        if (below == list || at.top() < was.bottom() || at.right() < was.left() || at.left() > was.right()) continue;
        below->move(at.left(), at.top() + pixels);
    }
    list->resize(was.width(), was.height() + pixels);
    const QSize size(window->width(), window->height() + pixels);
    if (window->minimumSize() == window->maximumSize()) window->setFixedSize(size);
    else window->resize(size);
}

}  // namespace

void fitTypeColumns(QListWidget* list) {
    const int n = list->count();
    if (n == 0) return;
    const QFontMetrics metrics(list->font());
    const int rowHeight = list->gridSize().isValid() ? list->gridSize().height() : std::max(1, list->sizeHintForRow(0));
    const QRect area = list->contentsRect();   // inside the frame, with no scroll bar taking room
    int widest = 0;
    for (int i = 0; i < n; ++i) widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    // The room a list item takes beside its text: its margins and the focus frame.
    constexpr int kItemMargins = 8;
    // As many columns as the widest type leaves room for across the list.
    const int columnsAcross = std::max(1, area.width() / (widest + kItemMargins));
    // The list starts a new column once an item would reach past the last line of pixels, so a
    // column holds one row fewer when the rows would fill the height exactly.
    int rows = std::max(1, (area.height() - 1) / rowHeight);
    int columns = (n + rows - 1) / rows;
    if (columns > columnsAcross) {
        // More types than the list shows at its height: it takes the rows they need.
        columns = columnsAcross;
        rows = (n + columns - 1) / columns;
        growDown(list, rows * rowHeight + 1 - area.height());
    }
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setGridSize(QSize(area.width() / columns, rowHeight));
}

}  // namespace exchange
