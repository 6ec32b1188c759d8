#pragma once
// Opens a window by the name the record types use (`frmGrid`, `BCertUK`, `frmBanns`, `Address`,
// `frmMast`, `Options`, ...). The toolbar, the navigator and the master index window open every
// window through one of these, so a record type whose own window arrives later only changes the
// opener registered under its name.

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace core {

class WindowFactory {
public:
    // Opens the window for the record type whose form code is given (empty for windows that show
    // no record type) and returns it, or null when it could not open (after its own box).
    using Opener = std::function<QWidget*(const QString& code)>;

    void add(const QString& name, Opener opener) { m_openers.insert(name, std::move(opener)); }
    bool has(const QString& name) const { return m_openers.contains(name); }
    // Null when no window of that name is known or it did not open.
    QWidget* open(const QString& name, const QString& code = {}) const {
        const auto it = m_openers.constFind(name);
        return it == m_openers.constEnd() ? nullptr : (*it)(code);
    }

    // A window that works on its caller's records (the GEDCOM windows take over the record window's
    // recordset) opens with the calling window at hand; false when no window of that name is known.
    using CallerOpener = std::function<void(QWidget* caller)>;
    void addForCaller(const QString& name, CallerOpener opener) { m_callerOpeners.insert(name, std::move(opener)); }
    bool openFor(const QString& name, QWidget* caller) const {
        const auto it = m_callerOpeners.constFind(name);
        if (it == m_callerOpeners.constEnd()) return false;
        (*it)(caller);
        return true;
    }

private:
    QHash<QString, Opener> m_openers;
    QHash<QString, CallerOpener> m_callerOpeners;
};

}  // namespace core
