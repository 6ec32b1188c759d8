// CertWindow: the boxes' tips for the record shown. A box shows its field's whole value, or its
// name and size limit while the field is empty; the boxes of persons who can be linked show the
// person's name with the references, and a parent recorded as dead the mark " DECEASED.".

#include "records/certificates/CertTyping.h"
#include "records/certificates/CertWindow.h"

#include "core/Messages.h"
#include "core/Steps.h"
#include "dao/Constants.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "ui/TextLimit.h"

#include <QLineEdit>

namespace certs {

void CertWindow::Setup_celltips() {
    dao::Recordset* rs = m_Data1->currentRecordset();
    if (!rs) return;
    auto value = [&](const char* field) { return rs->Fields(QLatin1String(field)).Value(); };
    auto text = [&](const char* field) { return value(field).toString(); };

    for (const Box& b : m_table.boxes) {
        const QString name = QLatin1String(b.objectName);
        const QString array = name.section(QLatin1Char('('), 0, 0);
        bool covered = false;
        for (const TipArray& a : m_table.typing.tipArrays)
            if (array == QLatin1String(a.array)) covered = true;
        for (const TipSkip& s : m_table.typing.tipSkips)
            if (name == QLatin1String(s.box)) covered = false;
        QWidget* w = m_boxes.value(name);
        if (!covered || !w || !b.field) continue;
        core::step([&] {
            const QString v = text(b.field);
            if (!v.isEmpty()) {
                w->setToolTip(v);
                return;
            }
            const int limit = ui::characterLimit(w);
            w->setToolTip(QLatin1String(b.field) + QStringLiteral(" (Maximum ") + core::Str(limit) + QStringLiteral(" Characters)"));
        });
    }
    // A record being added has nobody to link yet.
    if (m_Data1->EditMode() == dao::dbEditAdd) return;
    for (const TipPerson& p : m_table.typing.tipPersons) {
        QWidget* w = m_boxes.value(QLatin1String(p.box));
        if (!w || boxText(w).isEmpty()) continue;
        core::step([&] {
            QString tip = p.forename ? text(p.forename) + QLatin1Char(' ') + text(p.name) : text(p.name);
            tip += QStringLiteral(" (") + QStringLiteral("Family ref ") + text(p.familyref) + QStringLiteral("/ ") +
                   QStringLiteral("Personal ref ") + text(p.personalref) + QStringLiteral(")");
            w->setToolTip(tip);
        });
        if (p.deceased)
            core::step([&] {
                const QVariant flag = value(p.deceased);
                if (!flag.isNull() && (flag.toBool() || flag.toInt() != 0)) w->setToolTip(w->toolTip() + QStringLiteral(" DECEASED."));
            });
    }
}

}  // namespace certs
