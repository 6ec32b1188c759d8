#pragma once
// The person picker answered as a user presses Return over it: every picker that comes up while an
// AnswerPickers lives is closed with OK, keeping what it was given, and counted.

#include "core/Family.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace test {

class AnswerPickers {
public:
    AnswerPickers() {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* d = qobject_cast<core::Family*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            ++m_count;
            d->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        });
        m_poll.start();
    }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    QTimer m_poll;
    int m_count = 0;
};

}  // namespace test
