#include "grid/DropDown.h"

#include "dao/DaoError.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "datactl/Values.h"
#include "grid/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace grid {

DropDown::DropDown(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    hide();
}

Grid* DropDown::list() const {
    if (m_list) return m_list;
    auto* self = const_cast<DropDown*>(this);
    if (BeforeList) BeforeList();
    m_list = new Grid(self);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setAllowAddNew(false);
    m_list->setAllowUpdate(false);
    m_list->setAllowDelete(false);
    m_list->setAllowColMove(false);
    m_list->setAllowColSelect(false);
    m_list->setMultiSelect(multiSelectNone);
    m_list->setRecordSelectors(false);
    m_list->setCellTips(false);
    layout()->addWidget(m_list);
    m_list->KeyDown = [self](int& keyCode, int) {
        if (keyCode == 13) {
            keyCode = 0;
            self->choose(self->m_list->Row());
        } else if (keyCode == 27) {
            keyCode = 0;
            self->hide();
        }
    };
    m_list->Click = [self] {
        if (self->isVisible()) self->choose(self->m_list->Row());
    };
    m_list->DblClick = [self] {
        if (self->isVisible()) self->choose(self->m_list->Row());
    };
    m_list->setDataSource(m_data);
    return m_list;
}

DropDown::~DropDown() = default;

void DropDown::setDataSource(datactl::DataControl* data) {
    m_data = data;
    if (m_list) m_list->setDataSource(data);
}

datactl::DataControl* DropDown::DataSource() const { return m_data; }

grid::Columns& DropDown::Columns() { return list()->Columns(); }

void DropDown::popup(Grid* owner, const QRect& cellBelow, const QString& cellText) {
    m_owner = owner;
    list();
    // Start on the row that matches the cell.
    dao::Recordset* rs = m_list->recordset();
    const QString field = m_listField.isEmpty() ? m_dataField : m_listField;
    if (rs && !cellText.isEmpty() && !field.isEmpty()) {
        try {
            const int index = rs->Fields().indexOf(field);
            const int type = index >= 0 ? rs->Fields(index).Type() : 0;
            const long rows = qMin(rs->rowCount(), 20000L);   // a list this long is searched no further
            for (long r = 0; index >= 0 && r < rows; ++r) {
                if (datactl::valueText(rs->valueAt(r, index), type) == cellText) {
                    m_list->moveTo(r, -1, Grid::Origin::User);
                    break;
                }
            }
        } catch (const dao::DaoError&) {
        }
    }
    int width = 0;
    for (int i = 0; i < m_list->Columns().Count(); ++i)
        if (!m_list->isColumnHidden(i)) width += m_list->columnWidth(i);
    width = qMax(cellBelow.width(), width + m_list->verticalScrollBar()->sizeHint().width() + 6);
    const int rowPx = qMax(1, m_list->m_rowPx);
    const int height = rowPx * 8 + m_list->horizontalHeader()->sizeHint().height() + 6;
    setGeometry(cellBelow.left(), cellBelow.top(), width, height);
    show();
    // Lay the list out now, so that its rows are where they will be painted.
    layout()->activate();
    m_list->updateGeometries();
    m_list->scrollTo(m_list->currentIndex());
    m_list->setFocus(Qt::PopupFocusReason);
}

void DropDown::choose(long row) {
    if (m_choosing) return;
    m_choosing = true;
    const auto chosen = qScopeGuard([this] { m_choosing = false; });
    QVariant value;
    dao::Recordset* rs = list()->recordset();
    if (rs && row >= 0 && row < m_list->rowCountOfRecords()) {
        try {
            const int index = rs->Fields().indexOf(m_dataField);
            if (index >= 0) value = rs->valueAt(row, index);
        } catch (const dao::DaoError&) {
            value = QVariant();
        }
    }
    hide();
    if (m_owner && value.isValid()) m_owner->dropDownChosen(value);
}

void DropDown::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (m_owner && m_owner->m_editor) m_owner->m_editor->setFocus(Qt::PopupFocusReason);
}

}  // namespace grid
