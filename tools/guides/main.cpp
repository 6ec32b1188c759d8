// tallyhold_guides: prints one guide of docs/guides/ into the PDF that the Guides menu opens.
//   tallyhold_guides <guide.md> <guide.pdf> [<depfile>]
// The Markdown's first level-1 heading is the guide's title: it fills the title page and heads every
// page after it; the rest is the body, laid out on A4 with the page number at the foot. Pictures are
// written as ![Caption](../picture.png), relative to the Markdown's own folder, and are shrunk to the
// width of the text when wider. The depfile, when asked for, names the Markdown and every picture,
// so that the build prints the guide again when any of them changes.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cstdio>

namespace {

constexpr double kMarginMm = 20.0;
constexpr int kBodyPointSize = 11;

struct Guide {
    QString title;
    QString body;                 // the Markdown without its title line
    QStringList pictures;         // as written in the Markdown
};

Guide readGuide(const QString& markdown) {
    Guide g;
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QStringList body;
    bool inFence = false;
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(QLatin1String("```"))) inFence = !inFence;
        if (!inFence && g.title.isEmpty() && line.startsWith(QLatin1String("# "))) {
            g.title = line.mid(2).trimmed();
            continue;
        }
        body << line;
        // A picture standing alone has its caption printed under it, in italics, indented as the
        // picture is: inside a numbered step, the caption stays in that step and the numbering goes on.
        static const QRegularExpression alone(QStringLiteral(R"(^(\s*)!\[([^\]]+)\]\([^)]*\)\s*$)"));
        if (const auto m = alone.match(line); !inFence && m.hasMatch())
            body << QString() << m.captured(1) + QLatin1Char('*') + m.captured(2) + QLatin1Char('*');
    }
    g.body = body.join(QLatin1Char('\n'));
    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)(?:\s+"[^"]*")?\))"));
    for (auto it = picture.globalMatch(g.body); it.hasNext();) {
        const QString ref = it.next().captured(1);
        if (!g.pictures.contains(ref)) g.pictures << ref;
    }
    return g;
}

// A path as a Makefile rule writes it: spaces and the characters make reads escaped.
QByteArray depPath(const QString& path) {
    QByteArray out;
    for (const char c : QFileInfo(path).absoluteFilePath().toUtf8()) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

int fail(const QString& message) {
    std::fprintf(stderr, "tallyhold_guides: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Laid out the same on any machine: no screen's resolution enters the sizes.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4)
        return fail(QStringLiteral("usage: tallyhold_guides <guide.md> <guide.pdf> [<depfile>]"));
    const QString source = args[1], target = args[2];

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + source);
    const Guide guide = readGuide(QString::fromUtf8(in.readAll()));
    if (guide.title.isEmpty()) return fail(source + QStringLiteral(": the guide has no title (a line \"# Title\")"));

    QPdfWriter writer(target + QStringLiteral(".part"));
    writer.setTitle(guide.title);
    writer.setCreator(QStringLiteral("Tallyhold"));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const double dpmm = writer.resolution() / 25.4;
    const QRectF page(0, 0, writer.width(), writer.height());
    const double margin = kMarginMm * dpmm;
    const double headHeight = 8 * dpmm;  // the running head and the foot each take this much
    const QRectF body = page.adjusted(margin, margin + headHeight, -margin, -margin - headHeight);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    const QString family = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"))
                               ? QStringLiteral("DejaVu Sans")
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont font(family, kBodyPointSize);
    // No ligatures: text copied or searched in the PDF reads "field", not its ligature.
    font.setStyleStrategy(QFont::PreferNoShaping);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setDefaultStyleSheet(QString());

    doc.setMarkdown(guide.body, QTextDocument::MarkdownDialectGitHub);
    doc.setPageSize(body.size());

    // Pictures load from the Markdown's folder, each checked here so that a missing one stops the build.
    const QString folder = QFileInfo(source).absolutePath() + QLatin1Char('/');
    QStringList pictureFiles;
    const double layoutScale = writer.logicalDpiY() / 96.0;  // the text layout's image scale
    for (const QString& ref : guide.pictures) {
        const QString file = QFileInfo(folder + QUrl::fromPercentEncoding(ref.toUtf8())).absoluteFilePath();
        QImage image(file);
        if (image.isNull()) return fail(source + QStringLiteral(": cannot read the picture ") + ref);
        doc.addResource(QTextDocument::ImageResource, QUrl(ref), image);
        pictureFiles << file;
    }

    // Pictures wider than the text are shrunk to its width, keeping their shape; the program's
    // captions, written as code in the Markdown, are printed in bold in the text's own font (only the
    // code blocks, commands to type, keep the fixed font). The changes are gathered first, then made.
    struct Change { int from, to; QTextCharFormat format; };
    QList<Change> changes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const bool codeBlock = b.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
                               b.blockFormat().nonBreakableLines();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const Change where{f.position(), f.position() + f.length(), {}};
            if (f.charFormat().isImageFormat()) {
                QTextImageFormat format = f.charFormat().toImageFormat();
                const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
                if (image.isNull()) continue;
                const double width = std::min<double>(image.width(), body.width() / layoutScale);
                format.setWidth(width);
                format.setHeight(image.height() * width / image.width());
                changes << Change{where.from, where.to, format};
            } else if (!codeBlock && f.charFormat().fontFixedPitch()) {
                QTextCharFormat format = f.charFormat();
                format.setFontFixedPitch(false);
                format.setFontFamilies({family});
                format.setFontWeight(QFont::Bold);
                format.setFontStyleStrategy(QFont::PreferNoShaping);
                changes << Change{where.from, where.to, format};
            }
        }
    }
    for (const Change& c : changes) {
        QTextCursor cursor(&doc);
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
    // Tables get their rules and some room in the cells.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        if (QTextTable* table = cursor.currentTable()) {
            QTextTableFormat format = table->format();
            if (format.border() > 0 && format.cellPadding() > 0) continue;
            format.setBorder(0.5 * dpmm / 2);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellPadding(1.5 * dpmm);
            format.setCellSpacing(0);
            table->setFormat(format);
        }
    }
    doc.setPageSize(body.size());  // laid out again, whole, on the page

    doc.documentLayout()->documentSize();  // the layout finished, not only begun
    const int pages = doc.pageCount();
    QPainter p;
    if (!p.begin(&writer)) return fail(QStringLiteral("cannot write ") + target);

    // The title page.
    QFont titleFont(family, 28, QFont::Bold);
    titleFont.setStyleStrategy(QFont::PreferNoShaping);
    QFont subtitleFont(family, 14);
    subtitleFont.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(titleFont);
    const QRectF titleBox(margin, page.height() * 0.3, page.width() - 2 * margin, page.height() * 0.2);
    p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, guide.title);
    p.setFont(subtitleFont);
    const QRectF subtitleBox(margin, titleBox.bottom() + 10 * dpmm, page.width() - 2 * margin, 20 * dpmm);
    p.drawText(subtitleBox, Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Tallyhold ") + QStringLiteral(TALLYHOLD_VERSION));

    // The body, page by page, under the running head and over the page number.
    QFont smallFont(family, 9);
    smallFont.setStyleStrategy(QFont::PreferNoShaping);
    for (int i = 0; i < pages; ++i) {
        writer.newPage();
        p.setFont(smallFont);
        p.drawText(QRectF(margin, margin, body.width(), headHeight), Qt::AlignLeft | Qt::AlignTop, guide.title);
        p.drawText(QRectF(margin, page.height() - margin - headHeight * 0.6, body.width(), headHeight),
                   Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages));
        p.save();
        const QRectF view(0, i * body.height(), body.width(), body.height());
        p.translate(body.left(), body.top() - view.top());
        // Clipped a hair inside the page's share, so the top of a picture on the next page never shows.
        const QRectF clip = view.adjusted(0, 0, 0, -1);
        p.setClipRect(clip);
        doc.drawContents(&p, clip);
        p.restore();
    }
    p.end();

    QFile::remove(target);
    if (!QFile::rename(target + QStringLiteral(".part"), target)) return fail(QStringLiteral("cannot write ") + target);

    if (args.size() == 4) {
        QSaveFile dep(args[3]);
        if (!dep.open(QIODevice::WriteOnly)) return fail(QStringLiteral("cannot write ") + args[3]);
        QByteArray rule = depPath(target) + ':' + ' ' + depPath(source);
        for (const QString& f : pictureFiles) rule += " \\\n  " + depPath(f);
        dep.write(rule + '\n');
        if (!dep.commit()) return fail(QStringLiteral("cannot write ") + args[3]);
    }
    return 0;
}
