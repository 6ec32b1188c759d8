#include "core/NameBoxes.h"

#include "core/TallosMod.h"
#include "core/cby.h"
#include "ui/Dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

#include <exception>

namespace core {

namespace {

bool flagOn(const QVariant& v) { return !v.isNull() && (v.toBool() || v.toInt() != 0); }

QString settingText(const TallosMod& mod, const char* field) {
    const QVariant v = mod.settingsValue(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

class NameTyping : public QObject {
public:
    NameTyping(QLineEdit* box, NameCase kind, const NameOptions* options)
        : QObject(box), m_box(box), m_kind(kind), m_options(options) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.size() != 1 || !typed[0].isLower()) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (!wantsCapital()) return false;
        m_box->insert(typed.toUpper());
        return true;
    }

private:
    bool wantsCapital() const {
        if (m_kind == NameCase::Surname) return m_options->Optsurname;
        if (!m_options->Optcapital) return false;
        // The letter replaces a selection when there is one, so look before the selection.
        const QString text = m_box->text();
        const int at = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        return text.isEmpty() || (at > 0 && text[at - 1] == QLatin1Char(' ')) || (at == 0 && m_box->hasSelectedText());
    }

    QLineEdit* m_box;
    NameCase m_kind;
    const NameOptions* m_options;
};

}  // namespace

NameOptions Name_options(const TallosMod& mod) {
    NameOptions o;
    try {
        o.Optcapital = flagOn(mod.settingsValue(QStringLiteral("Optcapital")));
        o.Optsurname = flagOn(mod.settingsValue(QStringLiteral("Optsurname")));
    } catch (const std::exception&) {
        // A settings row that cannot be read leaves names as they are typed.
    }
    return o;
}

void Set_date_options(const TallosMod& mod, cby& dates) {
    try {
        dates.setOptdayformat(settingText(mod, "Optdayformat"));
        dates.setOptmonthformat(settingText(mod, "Optmonthformat"));
        dates.setOptyearformat(settingText(mod, "Optyearformat"));
        dates.setOptdatedelim(settingText(mod, "Optdatedelim"));
    } catch (const std::exception&) {
        // A settings row that cannot be read leaves the date class on its own formats.
    }
}

void Apply_name_typing(QLineEdit* box, NameCase kind, const NameOptions* options) {
    box->installEventFilter(new NameTyping(box, kind, options));
}

QString Get_event_year(const QString& dateText) {
    cby dates;
    dates.setIndate(dateText);
    dates.setAlternatedate(QVariant());
    try {
        return dates.EventYear();
    } catch (const DateError& e) {
        ui::MsgBox(QLatin1Char(' ') + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                   ui::vbCritical, QStringLiteral("Building Event Year"));
        return QStringLiteral("?");
    }
}

}  // namespace core
