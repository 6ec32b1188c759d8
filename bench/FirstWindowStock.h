#pragma once
// What the first-window programs share: the stock form they open as Qt's floor (twelve labels and
// text boxes, a button and a QTableView on a stock model of 100 rows, no database), the clock they
// read and the watch that tells when a window has been painted.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <QEvent>
#include <QObject>

#include <time.h>

#include <memory>

namespace bench {

inline qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Tells when the window has been painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

inline std::unique_ptr<QWidget> stockForm() {
    auto w = std::make_unique<QWidget>();
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QStringLiteral("Caption %1").arg(i), w.get());
        label->setGeometry(8, 8 + i * 26, 120, 22);
        auto* box = new QLineEdit(QStringLiteral("Text %1").arg(i), w.get());
        box->setGeometry(132, 8 + i * 26, 240, 22);
    }
    (new QPushButton(QStringLiteral("OK"), w.get()))->setGeometry(400, 8, 80, 26);
    auto* model = new QStandardItemModel(100, 6, w.get());
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 6; ++c) model->setItem(r, c, new QStandardItem(QStringLiteral("Row %1 column %2").arg(r).arg(c)));
    auto* table = new QTableView(w.get());
    table->setModel(model);
    table->setGeometry(8, 330, 980, 360);
    return w;
}

}  // namespace bench
