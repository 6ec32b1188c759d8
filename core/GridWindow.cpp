#include "core/GridWindow.h"

#include "core/Messages.h"
#include "core/Selectit.h"
#include "core/TallosMod.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "dao/Sql.h"
#include "datactl/DataControl.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "ui/Dialogs.h"
#include "ui/Pointer.h"
#include "ui/Twips.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace core {

void addColumns(grid::Grid& grid, std::span<const GridColumnDef> columns) {
    for (const GridColumnDef& def : columns) {
        grid::Column& c = grid.Columns().Add(grid.Columns().Count());
        c.setCaption(QString::fromLatin1(def.caption));
        c.setDataField(QString::fromLatin1(def.field));
        c.setWidth(def.width);
    }
}

int Select_records(const GridRecords& w, QWidget* parent, bool countAndFocus) {
    w.mod.Query_database = w.data.DatabaseName();
    w.mod.Query_table = w.table;
    QString chosen;
    int answer = -1;
    {
        Selectit dialog(w.mod, parent);
        dialog.Text1()->setPlainText(w.Selectrange);
        dialog.exec();
        chosen = dialog.Selectrange;
        answer = dialog.Select_cancel;
    }
    // After Quit the grid still shows the old selection, so the window keeps its own.
    if (answer == -1) return answer;
    w.Selectrange = chosen;
    const QString all = QStringLiteral("Select * from ") + w.table;
    // Each step runs on the selection and, should it fail, once more on all records; a second
    // failure (the table itself cannot be read) ends the command with its error shown.
    bool fellBack = false;
    const auto run = [&](const std::function<void()>& body) {
        for (;;) {
            try {
                body();
                return true;
            } catch (const dao::DaoError& e) {
                Show_query_error(e.number);
                if (fellBack) return false;
                fellBack = true;
                w.data.setRecordSource(all);
            }
        }
    };
    ui::Hourglass busy;
    if (!run([&] { w.data.setRecordSource(all + QStringLiteral(" ") + w.Selectrange); })) return answer;
    if (!run([&] { w.data.Refresh(); })) return answer;
    if (!countAndFocus) return answer;
    if (!run([&] {
            // A selection that finds no records has none to count: nothing is wrong with the query.
            dao::Recordset* rs = w.data.Recordset();
            if (rs && !(rs->isBOF() && rs->isEOF())) {
                rs->MoveLast();
                rs->MoveFirst();
            }
        }))
        return answer;
    w.grid.setFocus();
    return answer;
}

void Quicksort_records(const GridRecords& w, int clickedColumn, const QString& direction) {
    QString field;
    if (w.grid.SelStartCol() >= 0 && clickedColumn >= 0 && clickedColumn < w.grid.Columns().Count())
        field = w.grid.Columns(clickedColumn).DataField();
    if (field.isEmpty()) {
        ui::MsgBox(QStringLiteral("No sort field(column) selected"), ui::vbOKOnly + ui::vbQuestion,
                   QStringLiteral("Column sort"));
        return;
    }
    Apply_sort(w.data, Sort_source(w.table, w.Selectrange, field, direction), QStringLiteral("Select * from ") + w.table);
    try {
        if (dao::Recordset* rs = w.data.Recordset()) {
            rs->MoveLast();
            rs->MoveFirst();
        }
    } catch (const dao::DaoError&) {
        // No rows to count: the counter shows what the recordset has reached.
    }
    w.grid.setFocus();
}

QString Sort_source(const QString& table, const QString& selectrange, const QString& field, const QString& direction) {
    const QString base = QStringLiteral("Select * from ") + table + QStringLiteral(" ");
    const qsizetype p = selectrange.indexOf(QLatin1String("Order by"), 0, Qt::CaseInsensitive);
    if (p >= 0) return base + selectrange.left(p) + QStringLiteral(" Order by ") + field + QStringLiteral(" ") + direction;
    return base + selectrange + QStringLiteral(" order by ") + field + QStringLiteral(" ") + direction;
}

bool Apply_sort(datactl::DataControl& data, const QString& source, const QString& fallback) {
    try {
        data.setRecordSource(source);
        data.Refresh();
        return true;
    } catch (const dao::DaoError& e) {
        ui::MsgBox(Str(e.number) + QStringLiteral(" ") + e.description, ui::vbOKOnly, QStringLiteral("Quicksort Error"));
    }
    try {
        data.setRecordSource(fallback);
        data.Refresh();
    } catch (const dao::DaoError& again) {
        Show_query_error(again.number);
    }
    return false;
}

GotoSearch Goto_search(const QString& answer, const QString& currentField) {
    const QString typed = answer.trimmed();
    // Anything that compares is a condition for the engine, as it always was.
    static const QRegularExpression comparing(QStringLiteral("[=<>()]|\\b(like|between|in|is|not|and|or)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (comparing.match(typed).hasMatch()) return {GotoSearch::Condition, answer, 0};
    // A bare whole number is the number of a record, as the counter counts them.
    static const QRegularExpression number(QStringLiteral("^\\d{1,9}$"));
    if (number.match(typed).hasMatch()) return {GotoSearch::RecordNumber, {}, typed.toLong()};
    // Any other bare text is a value of the column the cursor stands in.
    if (currentField.isEmpty()) return {GotoSearch::Condition, answer, 0};
    QString value = typed;
    if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"')) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    const bool pattern = value.contains(QLatin1Char('*')) || value.contains(QLatin1Char('?'));
    return {GotoSearch::Condition,
            QStringLiteral("[") + currentField + (pattern ? QStringLiteral("] Like ") : QStringLiteral("] = ")) + dao::quote(value), 0};
}

void Goto_record(const GridRecords& w) {
    dao::Recordset* rs = w.data.Recordset();
    if (!rs || w.grid.rowCountOfRecords() == 0) return;
    QByteArray mark;
    try {
        // A new record being added has no bookmark: a search that finds nothing leaves it as it is.
        if (rs->EditMode() != dao::dbEditAdd) mark = rs->Bookmark();
        w.mod.Last_goto = ui::InputBox(QStringLiteral("Goto a specific record"), QStringLiteral("Enter your search"),
                                       w.mod.Last_goto);
        if (w.mod.Last_goto.isEmpty()) return;
        ui::Hourglass busy;
        QString currentField;
        if (w.grid.Col() >= 0 && w.grid.Col() < w.grid.Columns().Count()) currentField = w.grid.Columns(w.grid.Col()).DataField();
        const GotoSearch search = Goto_search(w.mod.Last_goto, currentField);
        if (search.kind == GotoSearch::RecordNumber) {
            if (search.record >= 1 && search.record <= Record_count(*rs)) {
                rs->setAbsolutePosition(search.record - 1);
            } else {
                ui::MsgBox(QStringLiteral("Record Not Found"), ui::vbInformation, QStringLiteral("Goto Record"));
                if (!mark.isEmpty()) rs->setBookmark(mark);
            }
            return;
        }
        rs->FindNext(search.criteria);
        if (rs->NoMatch()) {
            ui::MsgBox(QStringLiteral("Record Not Found"), ui::vbInformation, QStringLiteral("Goto Record"));
            if (!mark.isEmpty()) rs->setBookmark(mark);
        }
    } catch (const dao::DaoError& e) {
        const QString text = e.number == dao::errUnknownFieldName ? QStringLiteral("Database field not recognised.")
                                              : Str(e.number) + QStringLiteral(" ") + e.description;
        ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Goto Error"));
    }
}

void Show_unknown_birth_years_empty(grid::Grid& grid) {
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        grid::Column& c = grid.Columns(i);
        // "#" prints a number without a sign of its own and nothing at all for 0.
        if (c.DataField().startsWith(QLatin1String("CalculatedBirthYear"), Qt::CaseInsensitive)) c.setNumberFormat(QStringLiteral("#"));
    }
}

long Record_count(dao::Recordset& rs) {
    // Every record of the recordset, not only those reached so far: after a Select or a Sort the
    // first record is all a recordset has reached.
    return std::max(rs.RecordCount(), rs.rowCount());
}

void Show_record_counter(datactl::DataControl& data) {
    long position = 0;
    long count = 0;
    try {
        if (dao::Recordset* rs = data.Recordset()) {
            count = Record_count(*rs);
            position = rs->AbsolutePosition() + 1;
        }
    } catch (const dao::DaoError&) {
        position = 0;   // no current record: an empty table or the new-record row
    }
    data.setCaption(QStringLiteral("Record ") + Str(position) + QStringLiteral(" of ") + Str(count));
}

QRect Lay_out_grid_window(QWidget* window, QMenuBar* menuBar, QTabWidget* tab, grid::Grid* grid,
                          datactl::DataControl* data) {
    const int menu = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, window->width(), menu);
    const int w = ui::pixelsToTwips(window->width());
    const int h = ui::pixelsToTwips(window->height() - menu);
    const ui::TwipsRect tabTwips{50, 0, w - 200, h - 400};
    if (tabTwips.width <= 0 || tabTwips.height <= 0) return {};
    QRect tabPx = tabTwips.toPixels();
    tabPx.translate(0, menu);
    tab->setGeometry(tabPx);
    // The controls sit on the tab's page, whose size is the tab's less its tab bar and frame.
    const QWidget* page = tab->widget(0);
    const int pageWidth = ui::pixelsToTwips(page->width() > 0 ? page->width() : tabPx.width());
    const int pageHeight = ui::pixelsToTwips(page->height() > 0 ? page->height() : tabPx.height());
    const int dataHeight = ui::pixelsToTwips(data->height());
    const int dataWidth = ui::pixelsToTwips(data->width());
    const int gridTop = ui::pixelsToTwips(grid->y());
    grid->setGeometry(ui::TwipsRect{50, gridTop, pageWidth - 200, pageHeight - gridTop - dataHeight - 200}.toPixels());
    const QRect dataPx =
        ui::TwipsRect{(pageWidth - dataWidth) / 2, pageHeight - dataHeight - 100, dataWidth, dataHeight}.toPixels();
    data->setGeometry(dataPx);
    return dataPx;
}

namespace {

class PageResizeFollower : public QObject {
public:
    PageResizeFollower(QWidget* page, std::function<void()> layOut) : QObject(page), m_layOut(std::move(layOut)) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == parent() && !m_running) {
            m_running = true;
            const auto done = qScopeGuard([this] { m_running = false; });
            m_layOut();
        }
        return false;
    }

private:
    std::function<void()> m_layOut;
    bool m_running = false;
};

}  // namespace

void Follow_page_resize(QTabWidget* tab, std::function<void()> layOut) {
    if (QWidget* page = tab->widget(0)) new PageResizeFollower(page, std::move(layOut));
}

void Show_area_window(QWidget* window, QMdiArea* area, std::function<void()> activate) {
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame takes the keyboard by Tab alone: a click on a part of the window that takes no keys
    // (its menu bar, a label) leaves the keyboard where it was, as in a window of its own. Taken by
    // the frame, the keys typed after a menu chosen with the mouse would reach no control.
    sub->setFocusPolicy(Qt::TabFocus);
    // The frame's Close keeps Ctrl+F4 and leaves Ctrl+W to the window's Print Form: one key, one
    // command (a key two items claim does nothing at all).
    if (QMenu* system = sub->systemMenu())
        for (QAction* a : system->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0) a->setShortcuts(keys);
        }
    // The size it comes back to when restored from maximised: three quarters of the area, never
    // less than the window needs, so that its menus, boxes and grid stay in view.
    const QSize area34 = area->size() * 3 / 4;
    sub->resize(area34.expandedTo(sub->minimumSizeHint()).expandedTo(QSize(640, 420)));
    // The window is activated when it becomes the active one of the area's windows: opened, or
    // chosen after another. The area also gives up its active window while the whole program is
    // inactive (another program, or the desktop for a moment as a box closes) and takes the same
    // window back after: that return is no activation, or the window would move to its first record.
    QObject::connect(area, &QMdiArea::subWindowActivated, window,
                     [sub, last = QPointer<QMdiSubWindow>(), activate = std::move(activate)](QMdiSubWindow* active) mutable {
                         const bool returned = active == sub && last == sub;
                         if (active) last = active;
                         if (active == sub && !returned) activate();
                     });
    sub->showMaximized();
    area->setActiveSubWindow(sub);
}

}  // namespace core
