#pragma once
// The names a window shows its user: the commands of its menus, as paths of captions from the menu
// bar down, and the captions and object names of its controls. The guides' name check looks up what
// a guide names among these.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace guides {

struct WindowNames {
    QList<QStringList> menuCommands;  // plain captions, the menu bar's menu first
    QSet<QString> controls;           // plain captions and object names of buttons, boxes, tabs, actions...

    // Adds what the window and every window and menu inside it show.
    void collect(QWidget* window);
    bool hasMenuCommand(const QStringList& path) const;
    bool hasControl(const QString& name) const { return controls.contains(name); }
    // Writes the menu commands, then the controls, one a line, sorted.
    void write(const QString& file) const;
};

}  // namespace guides
