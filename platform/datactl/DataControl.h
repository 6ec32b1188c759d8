#pragma once
// DataControl: ties a record source of a database to the windows' bound views.
//
// Window code sets DatabaseName and RecordSource and calls Refresh(), which opens the database
// and the recordset. The recordset is shared: bound grids and bound boxes show it, window code
// moves and changes it through Recordset(), and another window may take it over with
// setRecordset(sharedRecordset()). The control shows a navigation bar (first, previous, next,
// last around a caption that the window sets, usually "Record  n of  m").
//
// Events, in the windows' own names, are std::function members set by the window:
//   Reposition()                  after the current record changed or the records were read again;
//   Validate(action, save)        before the control leaves the record (navigation buttons, a move
//                                 of a bound grid, unloading); save says whether a bound view holds
//                                 changes. The handler may clear save to drop them, or set action
//                                 to vbDataActionCancel to stay;
//   Error(dataErr, response)      an engine error in something the user did (a navigation button,
//                                 writing bound boxes). response starts as vbDataErrDisplay; set it
//                                 to vbDataErrContinue to suppress the control's own message.
// Methods called by code (Refresh, UpdateRecord, ...) throw dao::DaoError instead of raising Error.
//
// The control listens to its recordset: a move or a change made through Recordset() (MoveNext,
// FindFirst, setBookmark, AddNew, Update, Delete, Requery, ...) reaches the bound boxes and views,
// and raises Reposition when the record or the rows changed, inside that call, once it is
// complete. While the control runs a step of its own (navigation, Refresh, writing bound boxes) or
// a bound view holds it (Hold), it reports what changed once, when the step is over.

#include "datactl/Constants.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace dao {
class Database;
class DaoError;
class Recordset;
}

namespace datactl {

// A view bound to a data control (the grid): the control asks it for unsaved changes before it
// leaves a record, and tells it when the records or the position changed.
class BoundView {
public:
    virtual ~BoundView() = default;
    virtual bool hasPendingChanges() const = 0;
    // Writes the view's changes into the recordset; false when they were refused (the view has
    // reported why through its own Error event).
    virtual bool writePendingChanges() = 0;
    virtual void discardPendingChanges() = 0;
    // A new recordset (Refresh, setRecordset) or none.
    virtual void recordsetReplaced() = 0;
    // The position, the number of rows or the data changed.
    virtual void recordsetChanged() = 0;
};

class DataControl : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    // Holds back what the control does about changes of its recordset (bound boxes, bound views,
    // Reposition) while a step of several moves or writes runs; when the outermost hold ends the
    // control reports them once. A hold left by an exception reports nothing then, and what it
    // held is reported with the next change or syncPosition().
    class Hold {
    public:
        explicit Hold(DataControl* control);
        // Ends the hold unless release() did. It never throws: an engine error of the report it
        // makes goes to the control's Error event, as an error of its own navigation does.
        ~Hold();
        // Ends the hold here; the report the outermost one makes raises what it raises.
        void release();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        bool end();   // ends the hold; true when the control's report is due

        QPointer<DataControl> m_control;
        int m_exceptions = 0;
        bool m_ended = false;
    };

    // Properties; a change takes effect at the next Refresh.
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& path);
    QString RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString& source);    // a table, a saved query or SQL text
    // A table by its name alone (dao::Database::OpenTable), for a name that comes from a file: it is
    // never read as SQL, whatever it holds.
    void setRecordSourceTable(const QString& name);
    QString Connect() const { return m_connect; }
    void setConnect(const QString& connect);        // may carry ";pwd=..."
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool Exclusive() const { return m_exclusive; }
    void setExclusive(bool exclusive);
    int RecordsetType() const { return m_recordsetType; }
    void setRecordsetType(int type);                // dao::dbOpenDynaset unless set
    int Options() const { return m_options; }
    void setOptions(int options);

    QString Caption() const;
    void setCaption(const QString& caption);
    int EditMode() const;                           // the recordset's, dbEditNone without one

    // Opens the database (again, when its name or options changed) and the record source, moves to
    // the first record and raises Reposition. Unsaved changes of bound views are dropped.
    void Refresh();
    dao::Recordset* Recordset();
    // The same for bound views, which look at the position themselves.
    dao::Recordset* currentRecordset() const { return m_recordset.get(); }
    std::shared_ptr<dao::Recordset> sharedRecordset() const { return m_recordset; }
    dao::Database* Database() const { return m_database.get(); }
    std::shared_ptr<dao::Database> sharedDatabase() const { return m_database; }
    // Takes over a recordset (and optionally the database it belongs to, so that it stays open
    // for as long as this control needs it).
    void setRecordset(std::shared_ptr<dao::Recordset> recordset, std::shared_ptr<dao::Database> database = {});
    // Closes the recordset and the database.
    void Close();

    // Writes the changes of bound views and boxes into the current record, without Validate.
    void UpdateRecord();
    // Drops the unsaved changes of bound views and boxes and shows the stored values again.
    void UpdateControls();
    // Shows the stored values again in the boxes not changed since they were last filled, as a
    // window does after giving its boxes their fields' lengths; typing not yet written is kept.
    void refreshBoxes();
    // The window is closing: Validate with vbDataActionUnload, then the changes are written or
    // dropped as the handler decided. Returns false when the handler cancelled.
    bool Unload();

    // Navigation, as the buttons do it: Validate, then the move, then Reposition. An error goes to
    // the Error event. Returns false when nothing moved.
    bool navigate(int action);

    // Bound boxes: a QLineEdit, QTextEdit, QPlainTextEdit or QCheckBox shows a field of the
    // current record and marks itself changed when the user edits it. A QLabel shows its field as
    // its caption; code that changes the caption sets its mark (setDataChanged) to have it written.
    void bindControl(QWidget* box, const QString& dataField);
    void unbindControl(QWidget* box);
    bool DataChanged(const QWidget* box) const;
    void setDataChanged(QWidget* box, bool changed);

    // Bound views.
    void addView(BoundView* view);
    void removeView(BoundView* view);
    // Before a bound view moves the recordset: Validate with that action, then the other views'
    // and the boxes' changes written or dropped. False when the move must not happen.
    bool validateMove(int action, BoundView* mover);
    // A bound box or view holds changes not yet written.
    bool hasChanges() const { return anyBoxChanged() || viewsPending(nullptr); }
    // Compares the recordset's state with the last one reported, and when it moved or changed tells
    // the bound views and raises Reposition; while held, it only notes that it must look again.
    void syncPosition();

    // Events.
    std::function<void()> Reposition;
    std::function<void(int& action, bool& save)> Validate;
    std::function<void(int dataErr, int& response)> Error;

    // The control's own message for an engine error, after the Error event left it to show.
    void reportError(const dao::DaoError& error);

private:
    struct Snapshot {
        const void* recordset = nullptr;
        quint64 generation = 0;
        long rows = -1;
        long position = -2;
        int editMode = 0;
        bool bof = false;
        bool eof = false;
        QByteArray lastModified;
        bool operator==(const Snapshot&) const = default;
    };
    struct BoundBox {
        QPointer<QWidget> widget;
        QString dataField;
        bool changed = false;
    };

    Snapshot takeSnapshot() const;
    void loadBoxes(bool keepChanged = false);
    // One box shows the current record's value of its field, and is unchanged.
    void loadBox(BoundBox& box);
    bool writeBoxes();
    bool anyBoxChanged() const;
    bool viewsPending(BoundView* except) const;
    void replaceRecordset(std::shared_ptr<dao::Recordset> recordset);
    BoundBox* boxOf(const QObject* widget);
    void boxEdited(QObject* widget);

    QString m_databaseName;
    QString m_openedDatabaseName;
    QString m_recordSource;
    bool m_sourceIsTable = false;
    QString m_connect;
    bool m_readOnly = false;
    bool m_exclusive = false;
    bool m_openedExclusive = false;
    bool m_openedReadOnly = false;
    QString m_openedConnect;
    int m_recordsetType;
    int m_options = 0;

    std::shared_ptr<dao::Database> m_database;
    std::shared_ptr<dao::Recordset> m_recordset;
    QList<BoundView*> m_views;
    QList<BoundBox> m_boxes;
    int m_listenerId = 0;           // this control's listener on m_recordset
    Snapshot m_seen;
    bool m_syncPending = false;     // a change arrived while held
    bool m_loadingBoxes = false;
    int m_busy = 0;                 // holds in force

    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QLabel* m_caption = nullptr;
};

}  // namespace datactl
