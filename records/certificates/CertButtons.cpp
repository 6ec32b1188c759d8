// CertTyping: the person buttons beside the names of a certificate. A button hands the name in its
// box to Username, where the user adds the person to the master index by name, or opens the person
// picker on the person, writes the answers back into the record and rewrites the name in the box;
// some write the person's master-index entry at once.

#include "records/certificates/CertTyping.h"
#include "records/certificates/CertTable.h"

#include "core/Family.h"
#include "core/MasterIndex.h"
#include "core/NameBoxes.h"
#include "core/Steps.h"
#include "core/TallosMod.h"
#include "core/Username.h"
#include "core/cby.h"
#include "records/PersonPicker.h"
#include "records/SourceTypeInfo.h"
#include "records/rules/RecordRules.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace certs {

namespace {

// The selected text of a box, with where it starts; an empty text without a selection.
QString selection(const QWidget* box, int& start) {
    start = 0;
    if (auto* line = qobject_cast<const QLineEdit*>(box)) {
        start = line->selectionStart();
        return line->selectedText();
    }
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box)) {
        const QTextCursor cursor = plain->textCursor();
        start = cursor.selectionStart();
        // A selection across lines comes back with paragraph separators; the box's text has line ends.
        return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    return {};
}

// A record value as the master index takes it: a single blank for a value that is missing.
QString entryText(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

}  // namespace

void CertTyping::Userbutton_Click(int index) {
    const Typing& rows = m_window.table().typing;
    const ButtonDef* def = nullptr;
    for (const ButtonDef& b : rows.buttons)
        if (b.index == index) def = &b;
    if (!def) return;
    const ButtonWindow* how = &rows.buttonWindow;
    ++m_running;
    const auto done = qScopeGuard([this] { --m_running; });

    // A record being added has no key yet for the dialogs to link to.
    if (adding() && !how->whileAdding) return;
    if (how->startsEdit && !editing() && !adding()) {
        startEdit();
        m_window.Form_Paint();
    }
    if (def->links) m_window.Setup_Links();

    QWidget* box = m_window.box(QLatin1String(def->box));
    if (!box) return;
    const QString whole = boxText(box);
    int start = 0;
    const QString name = def->taken == NameTaken::Selection ? selection(box, start) : whole;
    // frmparmar's witness pickers open on an empty box too.
    if (name.isEmpty() && !how->whileAdding) return;

    core::TallosMod& mod = m_window.mod();
    records::rules::NamedFields& record = m_window.fields();
    auto read = [&](const char* field) {
        QString text;
        if (field) core::step([&] { text = record.text(QLatin1String(field)); });
        return text;
    };
    auto write = [&](const char* field, const QVariant& value) {
        if (field) core::step([&] { record.setValue(QLatin1String(field), value); });
    };

    if (def->does == ButtonDoes::HandOver) {
        core::LinkContext& l = mod.link;
        l.Link_name = name;
        l.Link_participant = QLatin1String(def->role ? def->role : "");
        if (def->familyref) {
            l.Link_familyref = read(def->familyref);
            l.Link_personalref = read(def->personalref);
        }
        core::step([&] {
            core::Username dialog(mod, m_window.typingWidget());
            dialog.exec();
        });
        if (def->familyref) {
            write(def->familyref, l.Link_familyref);
            write(def->personalref, l.Link_personalref);
        }
        return;
    }

    const core::NameOptions options = core::Name_options(mod);
    const records::rules::NameParts parts = records::rules::splitName(name, options);
    records::rules::PersonBoxes boxes;
    boxes.familyref = read(def->familyref);
    boxes.personalref = read(def->personalref);
    boxes.forename = parts.forenames;
    boxes.surname = parts.surname;
    if (def->deceased) {
        boxes.showDeceased = true;
        core::step([&] { boxes.deceased = isTrue(record.value(QLatin1String(def->deceased))); });
    }
    if (def->maidenField) {
        boxes.showMaidenname = true;
        boxes.maidenname = read(def->maidenField);
    }

    records::askPerson(picker(), boxes);

    write(def->familyref, boxes.familyref);
    write(def->personalref, boxes.personalref);
    if (def->deceased) write(def->deceased, boxes.deceased);
    if (def->maidenField) write(def->maidenField, boxes.maidenname);
    const QString chosen = boxes.forename + QLatin1Char(' ') + boxes.surname;
    // Exactly the selected characters give way to the chosen name; what stood before and after
    // them stays.
    core::step([&] {
        setBox(box, def->taken == NameTaken::Selection ? whole.left(start) + chosen + whole.mid(start + name.size()) : chosen);
    });

    if (!def->participant) return;
    // A record without a key (imported and not yet checked) gets no entry: it would be filed under
    // key 0 with other records' entries. The next index check gives the key and the feed its entries.
    const QString key = core::trimBlanks(read("Uniquekey"));
    if (key.isEmpty()) return;
    core::MasterEntry e;
    e.Familyref = entryText(boxes.familyref);
    e.Personalref = entryText(boxes.personalref);
    e.Surname = entryText(boxes.surname);
    e.Forename = entryText(boxes.forename);
    e.Maidenname = def->maidenField ? entryText(boxes.maidenname) : QStringLiteral(" ");
    e.Participant = QLatin1String(def->participant) + (boxes.deceased ? QStringLiteral(" (Deceased)") : QString());
    e.Year = entryText(read("Year"));
    e.Place = entryText(read(how->placeField));
    e.County = entryText(read("County"));
    e.Relative = entryText(read("Relative"));
    e.CalculatedBirthYear = 0;
    e.Age = QStringLiteral(" ");
    e.Uniquekey = key.toInt();
    e.Tag = QLatin1String(def->tag);
    e.Sourcetype = m_window.SourceTypeInfo().Description;
    e.Formcode = m_window.SourceTypeInfo().Code;
    core::step([&] { core::Write_master_entry(mod, e); });
}

}  // namespace certs
