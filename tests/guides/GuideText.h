#pragma once
// What the guides' tests read from a guide's Markdown: its title, the menu commands and window
// controls it names, and the pictures it shows.
//
// How a guide names the program's things, so that the name check finds them:
//  - a menu command as `Menu ▸ Item` (or `Menu ▸ Submenu ▸ Item`), in backticks (or in bold), with
//    the menu's own captions without the & of the shortcut letter;
//  - a button, box, tab or other control by its caption or its name, in backticks;
//  - anything else (a file, a folder, a command to type) in a fenced code block or in italics, never
//    in inline backticks: inline backticks are the program's own captions.

#include <QList>
#include <QString>
#include <QStringList>

namespace guides {

struct Mention {
    QStringList path;  // a menu command's captions, menu first; one caption for a control
    int line = 0;
};

struct GuideText {
    QString title;               // the first "# " heading
    QList<Mention> menuCommands;
    QList<Mention> controls;
    QList<int> looseArrows;      // lines with a ▸ outside backticks and bold: a menu path the check cannot see
    QStringList pictures;        // as written: ../picture.png
};

GuideText readGuide(const QString& markdown);

// A caption as the guides write it: without the shortcut's &, the trailing "..." or ":", spaces simplified.
QString plainCaption(const QString& caption);

}  // namespace guides
