/*
 * Gathers from a live widget tree the menu paths and control names that the guides' mentions are
 * looked up among. collect walks the window and every child widget three times: menu bars first,
 * so their commands get paths from the bar down; then menus no bar reached, rooted at their own
 * title; then each widget's object name, captions and actions. addMenu shares the seen set with
 * collect, so each menu is walked once, under the first path found for it.
 */
#include "WindowNames.h"

#include "GuideText.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QWidget>

namespace guides {

namespace {

// Each action with a caption adds its path (above plus caption) to paths and its caption and
// object name to controls, then recurses into its submenu.
void addMenu(QList<QStringList>& paths, QSet<QString>& controls, const QStringList& above, const QList<QAction*>& actions,
             QSet<const QMenu*>& seen) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        const QString caption = plainCaption(a->text());
        // An action whose caption is empty once plain, such as one of only "...", adds nothing,
        // and its submenu is not walked from here.
        if (caption.isEmpty()) continue;
        const QStringList path = above + QStringList{caption};
        paths << path;
        controls << caption;
        if (!a->objectName().isEmpty()) controls << a->objectName();
        // seen stops a menu reached twice, or a loop of submenus, from being walked again.
        if (QMenu* sub = a->menu(); sub && !seen.contains(sub)) {
            seen.insert(sub);
            addMenu(paths, controls, path, sub->actions(), seen);
        }
    }
}

}  // namespace

void WindowNames::collect(QWidget* window) {
    QSet<const QMenu*> seen;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself; prepending it lets its own menu, title and
    // actions count too.
    widgets.prepend(window);
    for (QWidget* w : widgets)
        if (auto* bar = qobject_cast<QMenuBar*>(w)) addMenu(menuCommands, controls, {}, bar->actions(), seen);
    // Menus no menu bar holds (a button's menu, a pop-up menu) start at their own title.
    for (QWidget* w : widgets)
        if (auto* menu = qobject_cast<QMenu*>(w); menu && !seen.contains(menu) && !menu->title().isEmpty()) {
            seen.insert(menu);
            addMenu(menuCommands, controls, {plainCaption(menu->title())}, menu->actions(), seen);
        }
    for (QWidget* w : widgets) {
        // Qt gives its inner widgets object names beginning "qt_"; these are left out.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) controls << w->objectName();
        if (w->isWindow() && !w->windowTitle().isEmpty()) controls << plainCaption(w->windowTitle());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) controls << plainCaption(b->text());
        if (auto* box = qobject_cast<QGroupBox*>(w)) controls << plainCaption(box->title());
        if (auto* label = qobject_cast<QLabel*>(w)) controls << plainCaption(label->text());
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) controls << plainCaption(tabs->tabText(i));
        for (QAction* a : w->actions()) {
            if (!a->text().isEmpty()) controls << plainCaption(a->text());
            if (!a->objectName().isEmpty()) controls << a->objectName();
        }
    }
    // A control without a caption added an empty string; removing it keeps an empty name from ever
    // matching.
    controls.remove(QString());
}

void WindowNames::write(const QString& file) const {
    QStringList lines;
    // A path is written as a guide writes it; the same path from two windows appears once.
    for (const QStringList& path : menuCommands) lines << path.join(QStringLiteral(" \u25B8 "));
    lines.removeDuplicates();
    lines.sort();
    QStringList names(controls.begin(), controls.end());
    names.sort();
    QFile out(file);
    // A file that cannot be opened gets nothing, with no error.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    out.write((QStringLiteral("# Menu commands\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n# Controls\n") +
               names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// Needs every caption in the same order: "Tools ▸ User Manual" fails even when "User Manual" sits
// under another menu.
bool WindowNames::hasMenuCommand(const QStringList& path) const { return menuCommands.contains(path); }

}  // namespace guides
