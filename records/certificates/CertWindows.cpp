#include "records/certificates/CertWindows.h"

#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/cby.h"
#include "dao/Constants.h"
#include "dao/Field.h"
#include "dao/Recordset.h"
#include "datactl/DataControl.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace certs {

// ---- DCertUK ----

DCertUK::DCertUK(core::TallosMod& mod, const CertTable& table, QWidget* parent) : CertWindow(mod, table, parent, DeferLoad{}) {
    load();
    m_Lpen2 = m_SSTab1->widget(1) ? m_SSTab1->widget(1)->findChild<Pen*>(QStringLiteral("Lpen2")) : nullptr;
}

void DCertUK::connectEvents() {
    CertWindow::connectEvents();
    // The page left, which the tab's click is given; the handler owns it.
    connect(m_SSTab1, &QTabWidget::currentChanged, this, [this, previous = 0](int index) mutable {
        SSTab1_Click(previous);
        previous = index;
    });
}

void DCertUK::SSTab1_Click(int) {
    if (m_SSTab1->currentIndex() != 1 || !m_Lpen2 || !Lpen()) return;
    m_Lpen2->setCaption(Lpen()->caption());
    m_Lpen2->setColor(Lpen()->color());
}

void DCertUK::Form_Resize() {
    CertWindow::Form_Resize();
    if (m_SSTab1->currentIndex() != 1) return;
    // The 1969+ page's frame is centred on the tab; everything on the page moves with it.
    const CertTable& t = table();
    const Frame* frame2 = nullptr;
    for (const Frame& f : t.frames)
        if (f.page == 1) frame2 = &f;
    QWidget* page = m_SSTab1->widget(1);
    if (!frame2 || !page) return;
    const int wanted = (m_SSTab1->width() - ui::twipsToPixels(frame2->width)) / 2;
    const int shift = wanted - ui::twipsToPixels(frame2->left);
    const int delta = shift - m_frameShift;
    if (delta == 0) return;
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->pos() + QPoint(delta, 0));
    m_frameShift = shift;
}

// ---- MCertUK ----

MCertUK::MCertUK(core::TallosMod& mod, const CertTable& table, QWidget* parent) : CertWindow(mod, table, parent, DeferLoad{}) { load(); }

void MCertUK::connectEvents() {
    CertWindow::connectEvents();
    // Whatever the date class reports, the year it worked out is dropped.
    m_Alldates->setErrorsHandler([this](int, const QString&) { m_Alldates->setOutyear(0); });
}

void MCertUK::Form_Load() {
    CertWindow::Form_Load();
    // Parish marriages from 1837 print no certificate of their own.
    if (m_Menprtcert && m_type.Code == QLatin1String("BC")) m_Menprtcert->setVisible(false);
}

void MCertUK::relabel() {
    if (m_type.Code != QLatin1String("IM")) return;
    const std::pair<const char*, const char*> labels[] = {
        {"Label1(0)", "Superintendent Registrar's District of"},
        {"Label1(1)", "Solemnized at the Roman Catholic Chapel of"},
        {"Label1(2)", "in the Registrar's District of"},
        {"Label1(3)", "in the Union of"},
        {"Label1(4)", "Married in the Roman Catholic Chapel of"},
    };
    for (const auto& [name, text] : labels)
        if (QLabel* l = label(QLatin1String(name))) l->setText(QLatin1String(text));
}

void MCertUK::newRecordStarted() {
    m_mod.Set_data_changed();
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (rs && rs->EditMode() != dao::dbEditNone) rs->Fields(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey());
    });
}

// ---- MCertSCO ----

MCertSCO::MCertSCO(core::TallosMod& mod, const CertTable& table, QWidget* parent) : CertWindow(mod, table, parent, DeferLoad{}) { load(); }

void MCertSCO::repositionFill() {
    // The parties' names, composed from the record; the boxes store nothing.
    dao::Recordset* rs = m_Data1->currentRecordset();
    auto field = [&](const char* name) {
        QString text;
        core::step([&] {
            if (rs && (rs->AbsolutePosition() >= 0 || rs->EditMode() == dao::dbEditAdd))
                text = rs->Fields(QLatin1String(name)).Value().toString();
        });
        return text;
    };
    const std::pair<const char*, std::pair<const char*, const char*>> names[] = {
        {"Text1(3)", {"Forename", "Surname"}}, {"Text1(12)", {"Forename1", "Surname1"}}};
    for (const auto& [boxName, parts] : names) {
        QWidget* w = box(QLatin1String(boxName));
        if (!w) continue;
        const QString text = field(parts.first) + QLatin1Char(' ') + field(parts.second);
        w->setProperty("loading", true);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->setPlainText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(text);
        w->setProperty("loading", false);
        clearMark(w);
    }
}

void MCertSCO::newRecordStarted() {
    core::step([&] {
        dao::Recordset* rs = m_Data1->Recordset();
        if (rs && rs->EditMode() != dao::dbEditNone) rs->Fields(QStringLiteral("Uniquekey")).setValue(m_mod.Next_uniquekey());
    });
}

// ---- Choosing the class ----

}  // namespace certs
