#pragma once
// The viewer's module: the one query that the main window and the sort and select dialogs share,
// the program's start, and the few helpers its windows have in common.
//
// The records on show are always "Select * From PublishedIndex " & Where_clause & Order_clause;
// the select dialog writes the condition part, the sort dialog the order part, so each keeps the
// other.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

namespace publish {

inline const QString kViewerTitle = QStringLiteral("Tallyhold Published Index Viewer");

struct modPublish {
    QString Where_clause;   // empty, or " Where " and the conditions of the last Select Now
    QString Order_clause;   // empty, or " Order by " and the keys of the last Sort Now
};

// The query of the records on show.
QString viewerQuery(const modPublish& module);

// The condition part for (field, pattern) pairs in box order: " Where " and one
// "<field> Like '<pattern>' " per pattern that is not blank, joined by "and ". Patterns are trimmed
// and quoted, so a quote in a name is matched as typed. Empty when every pattern is blank, so the
// whole index shows.
QString whereClauseOf(const QList<QPair<QString, QString>>& fieldPatterns);

// The order part for keys such as "Year Asc": " Order by " and the keys joined by ",".
QString orderClauseOf(const QStringList& keys);

// The published index in a folder: its file, whatever the case of its name, or empty when the
// folder holds none.
QString publishedIndexIn(const QString& folder);

// The viewer's help page, shipped beside the program, at the topic of a window (empty for the
// start of the page).
QString helpPage(const QString& topic = QString());
// Opens the help page at a topic with the desktop's viewer.
void showHelp(const QString& topic);
// Gives a label the light yellow ground of the viewer's hints and counter.
void setLightYellowGround(QWidget* widget);

// The help topic of a window.
void setHelpTopic(QWidget* window, const QString& topic);
// F1 anywhere in the program opens the help page at the topic of the window that holds the focus.
void addHelpKey(QWidget* main);

// Opens a document or web address with the desktop's program for it. The outcome is not looked at.
void Run_program(const QString& target);

// Starts the program: shows the splash, which shows the main window when it ends.
void Main();

}  // namespace publish
