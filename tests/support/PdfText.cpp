#include "PdfText.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

namespace test {

QString pdfText(const QString& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString printWidgetToPdfText(QWidget* widget, const QString& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    QPainter painter(&printer);
    const double scale = qMin(printer.pageRect(QPrinter::DevicePixel).width() / qMax(1, widget->width()),
                              printer.pageRect(QPrinter::DevicePixel).height() / qMax(1, widget->height()));
    painter.scale(scale, scale);
    widget->render(&painter);
    painter.end();
    return pdfText(pdfPath);
}

int pdfPageCount(const QString& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdfPath});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return 0;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void expectInOrder(const QString& text, const QStringList& needles) {
    qsizetype from = 0;
    for (const auto& n : needles) {
        const qsizetype at = text.indexOf(n, from);
        ASSERT_GE(at, 0) << "missing or out of order: " << n.toStdString() << "\n" << text.toStdString();
        from = at + n.size();
    }
}

}  // namespace test
