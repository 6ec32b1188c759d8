#include "ui/PathLabel.h"

#include <QFontMetrics>

#include <algorithm>

namespace ui {

namespace {

// The text broken into lines no wider than width, at any character.
QStringList breakAnywhere(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
            lines << line;
            line.clear();
        }
        line += c;
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

}  // namespace

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void PathLabel::setPrefix(const QString& prefix) {
    m_prefix = prefix;
    showPath();
}

void PathLabel::setPath(const QString& path) {
    m_path = path;
    setToolTip(path);
    showPath();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showPath();
}

void PathLabel::showPath() {
    const QFontMetrics metrics(font());
    // The room the label lays its text out in: its contents less its margins and indent (a framed
    // label indents by half an x), and a few pixels to spare for the layout's own rounding.
    const int indentPx = indent() >= 0 ? indent() : (frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    const int width = contentsRect().width() - 2 * margin() - indentPx - 4;
    if (width <= 0) {
        setText(fullText());
        return;
    }
    if (!wordWrap()) {
        const int room = width - metrics.horizontalAdvance(m_prefix);
        setText(m_prefix + metrics.elidedText(m_path, Qt::ElideMiddle, std::max(0, room)));
        return;
    }
    // Word wrap would keep a path without blanks on one line and cut it at the label's edge: the
    // lines are made here, as many as the label's height holds, the middle cut when they are too few.
    const auto layOut = [&](int lines) {
        QString shown = fullText();
        QStringList broken = breakAnywhere(shown, metrics, width);
        for (int room = width * lines; broken.size() > lines && room > 0; room -= metrics.averageCharWidth()) {
            shown = m_prefix + metrics.elidedText(m_path, Qt::ElideMiddle, std::max(0, room - metrics.horizontalAdvance(m_prefix)));
            broken = breakAnywhere(shown, metrics, width);
        }
        // The lines are kept as they were made: a blank inside one (" - NOT FOUND") must not let word
        // wrap break it again, so it is shown as a blank that does not break.
        setText(broken.join(QLatin1Char('\n')).replace(QLatin1Char(' '), QChar(QChar::Nbsp)));
    };
    // As many lines as the label's height holds, fewer where the label's own layout needs more room.
    int lines = std::max(1, (contentsRect().height() - 2 * margin() - 2) / std::max(1, metrics.lineSpacing()));
    layOut(lines);
    while (lines > 1 && heightForWidth(this->width()) > height()) layOut(--lines);
}

}  // namespace ui
