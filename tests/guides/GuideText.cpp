/*
 * Reads a guide's Markdown into a GuideText: its first "# " title, its pictures, the menu paths
 * and control names it gives in backticks or bold, and the lines where a ▸ stands outside them.
 * readGuide blanks fenced code first but keeps every line break, so lineAt on the joined text
 * still gives the guide's line numbers. Each name goes through plainCaption, the same function
 * WindowNames uses on the program's captions, so both sides compare alike.
 */
#include "GuideText.h"

#include <QRegularExpression>

namespace guides {

namespace {

const QChar kArrow(0x25B8);

int lineAt(const QString& text, qsizetype offset) { return int(text.left(offset).count(QLatin1Char('\n'))) + 1; }

}  // namespace

QString plainCaption(const QString& caption) {
    QString s = caption;
    // A doubled && is a literal & in a caption, parked as \x01 while single shortcut marks go:
    // "Save && E&xit" becomes "Save & Exit".
    s.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    s.replace(QChar(0x2026), QLatin1String("..."));
    s = s.simplified();
    // A loop because the endings can stack: "Options...:" loses ":" and then "...".
    while (s.endsWith(QLatin1String("...")) || s.endsWith(QLatin1Char(':'))) {
        s.chop(s.endsWith(QLatin1Char(':')) ? 1 : 3);
        s = s.trimmed();
    }
    return s;
}

GuideText readGuide(const QString& markdown) {
    GuideText g;
    // The code blocks are blanked out, line for line, so that offsets still give line numbers.
    QStringList lines = markdown.split(QLatin1Char('\n'));
    bool inFence = false;
    for (QString& line : lines) {
        const bool fence = line.trimmed().startsWith(QLatin1String("```"));
        // A fence line toggles the state and is blanked itself; a "# " line inside a fence is
        // never taken as the title.
        if (fence) inFence = !inFence;
        if (fence || inFence) line.clear();
        else if (g.title.isEmpty() && line.startsWith(QLatin1String("# "))) g.title = line.mid(2).trimmed();
    }
    const QString text = lines.join(QLatin1Char('\n'));

    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    for (auto it = picture.globalMatch(text); it.hasNext();) g.pictures << it.next().captured(1);

    // A span in backticks or in bold may run on over a line break within its paragraph.
    static const QRegularExpression span(QStringLiteral(R"(`([^`]+)`|\*\*((?:[^*]|\*(?!\*))+)\*\*)"));
    QString rest = text;
    for (auto it = span.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool code = m.capturedLength(1) > 0;
        const QString inner = code ? m.captured(1) : m.captured(2);
        if (inner.contains(QLatin1String("\n\n"))) continue;   // not one span: a stray mark
        const int line = lineAt(text, m.capturedStart());
        if (inner.contains(kArrow)) {
            Mention c{{}, line};
            for (const QString& part : inner.split(kArrow)) c.path << plainCaption(part);
            g.menuCommands << c;
        } else if (code) {
            g.controls << Mention{{plainCaption(inner)}, line};
        } else {
            continue;
        }
        // Blanks the span in rest but keeps its line breaks, so lineAt on rest counts the same
        // lines. Whatever ▸ is left in rest after all spans is a loose arrow.
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd(); ++i)
            if (rest[i] != QLatin1Char('\n')) rest[i] = QLatin1Char(' ');
    }
    for (qsizetype at = rest.indexOf(kArrow); at >= 0; at = rest.indexOf(kArrow, at + 1)) {
        const int line = lineAt(rest, at);
        // A line holding several loose arrows is listed once.
        if (!g.looseArrows.contains(line)) g.looseArrows << line;
    }
    return g;
}

}  // namespace guides
