#pragma once
// Whether a window reads in full at the font in force: the texts of its labels and check boxes
// within their boxes, and its title within the width a title bar needs for it.

#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

namespace test {

// The texts of the window that do not fit their boxes, each as "objectName: text"; the title as
// "title: text". Hidden controls and empty texts are left out.
inline QStringList cutOffTexts(const QWidget& window) {
    QStringList cut;
    if (ui::widthForTitle(window.windowTitle()) > window.width()) cut << QStringLiteral("title: ") + window.windowTitle();
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
        const QRect room = label->contentsRect();
        const int margin = 2 * label->margin() + 2 * label->indent();
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : QFontMetrics(label->font()).horizontalAdvance(label->text()) + margin <= room.width() &&
                                                  QFontMetrics(label->font()).height() <= room.height();
        if (!fits) cut << label->objectName() + QStringLiteral(": ") + label->text();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Check boxes and option buttons: their box, its gap and the text.
        if (!(qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))) continue;
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (QFontMetrics(button->font()).horizontalAdvance(text) + 22 > button->width())
            cut << button->objectName() + QStringLiteral(": ") + button->text();
    }
    return cut;
}

// The items of a list that do not read whole where they are laid out, without scrolling it: out of
// its view, or in a cell narrower than their text.
inline QStringList cutOffItems(QListWidget& list) {
    list.doItemsLayout();
    QStringList cut;
    const QRect view = list.viewport()->rect();
    const QFontMetrics metrics(list.font());
    for (int i = 0; i < list.count(); ++i) {
        const QRect cell = list.visualItemRect(list.item(i));
        if (!view.contains(cell) || cell.width() < metrics.horizontalAdvance(list.item(i)->text()) + 4) cut << list.item(i)->text();
    }
    return cut;
}

}  // namespace test
