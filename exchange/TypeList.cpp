#include "exchange/TypeList.h"

#include <QFontMetrics>
#include <QListWidget>

#include <algorithm>

namespace exchange {

void fitTypeColumns(QListWidget* list) {
    const int n = list->count();
    if (n == 0) return;
    const QFontMetrics metrics(list->font());
    const int rowHeight = list->gridSize().isValid() ? list->gridSize().height() : std::max(1, list->sizeHintForRow(0));
    const QRect area = list->contentsRect();   // inside the frame, with no scroll bar taking room
    // The list starts a new column once an item would reach past the last line of pixels, so a
    // column holds one row fewer when the rows would fill the height exactly.
    const int rows = std::max(1, (area.height() - 1) / rowHeight);
    const int columns = (n + rows - 1) / rows;
    const int columnWidth = area.width() / columns;
    int widest = 0;
    for (int i = 0; i < n; ++i) widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    // The room a list item takes beside its text: its margins and the focus frame.
    constexpr int kItemMargins = 8;
    if (widest + kItemMargins > columnWidth) return;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setGridSize(QSize(columnWidth, rowHeight));
}

}  // namespace exchange
