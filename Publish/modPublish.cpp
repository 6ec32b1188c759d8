/*
 * Builds the viewer's query from a shared condition part and order part, finds the published index
 * in a folder, opens the help page and other documents through the desktop, and starts the
 * program. whereClauseOf and orderClauseOf make the two parts that viewerQuery puts after the
 * fixed select. Main shows the splash, and the splash's Ended callback creates the maximized main
 * window. addHelpKey works with setHelpTopic: F1 reads the helpTopic property that each window was
 * given.
 */
#include "Publish/modPublish.h"

#include "Publish/frmPublish.h"
#include "Publish/frmSplash.h"
#include "core/Files.h"
#include "core/PublishedIndex.h"
#include "dao/Sql.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPalette>
#include <QUrl>
#include <QWidget>

namespace publish {

QString viewerQuery(const modPublish& module) {
    return QStringLiteral("Select * From PublishedIndex ") + module.Where_clause + module.Order_clause;
}

// Example: (Surname, Smith) and (Year, blank) build "Surname Like " plus the quoted Smith plus "
// and ". The blank Year adds nothing, and the chop below leaves " Where Surname Like <quoted
// Smith> ".
QString whereClauseOf(const QList<QPair<QString, QString>>& fieldPatterns) {
    QString where;
    for (const auto& [field, pattern] : fieldPatterns) {
        const QString text = pattern.trimmed();
        if (text.isEmpty()) continue;
        where += field.trimmed() + QStringLiteral(" Like ") + dao::quote(text) + QStringLiteral(" and ");
    }
    if (where.isEmpty()) return {};
    where.chop(4);   // the last "and ", leaving the blank after the last condition
    return QStringLiteral(" Where ") + where;
}

QString orderClauseOf(const QStringList& keys) {
    // With no keys there is no order part at all, so the query keeps whatever order the database
    // returns.
    if (keys.isEmpty()) return {};
    return QStringLiteral(" Order by ") + keys.join(QLatin1Char(','));
}

// findFile is given the folder with its closing slash. Any result that is not an existing file
// comes back empty, so callers test only for emptiness.
QString publishedIndexIn(const QString& folder) {
    const QString path = core::findFile(core::withSlash(folder), core::kPublishedIndexFile);
    return QFileInfo(path).isFile() ? path : QString();
}

QString helpPage(const QString& topic) {
    // The help page lies beside the executable. A topic becomes the URL fragment, so "Sort" opens
    // the page at its #Sort anchor.
    QUrl url = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/tyhPublish.html"));
    if (!topic.isEmpty()) url.setFragment(topic);
    return url.toString();
}

void showHelp(const QString& topic) { Run_program(helpPage(topic)); }

void setLightYellowGround(QWidget* widget) {
    // Without auto-fill the widget does not paint its Window role, and the yellow would not show.
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    widget->setPalette(p);
}

void setHelpTopic(QWidget* window, const QString& topic) { window->setProperty("helpTopic", topic); }

void addHelpKey(QWidget* main) {
    auto* help = new QAction(main);
    help->setObjectName(QStringLiteral("HelpKey"));
    help->setShortcut(Qt::Key_F1);
    // The application-wide context lets F1 fire while a dialog is active as well as in the main
    // window.
    help->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(help, &QAction::triggered, main, [main] {
        // The topic of the window that holds the focus, else of the active window, else the main one.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget()->window() : QApplication::activeWindow();
        const QString topic = focused ? focused->property("helpTopic").toString() : QString();
        showHelp(topic.isEmpty() ? main->property("helpTopic").toString() : topic);
    });
    main->addAction(help);
}

void Run_program(const QString& target) {
    // When the desktop cannot open the target, the shell's own box says so.
    ui::OpenDocument(target);
}

void Main() {
    // The splash and the main window each delete themselves when closed. The main window is
    // created only inside Ended.
    auto* splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->Ended = [] {
        auto* main = new frmPublish;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->showMaximized();
    };
    splash->show();
}

}  // namespace publish
