// A program linked with the record rules alone, for the check that they link no window library
// (RulesLinkNoWindow.cmake). It calls into each part of the library, so that the link needs them all.

#include "records/rules/CellButtons.h"
#include "records/rules/FeedTable.h"
#include "records/rules/RecordRules.h"
#include "records/rules/RuleTables.h"

int main(int argc, char**) {
    const QString field = argc > 1 ? QStringLiteral("Fullname") : QStringLiteral("Flag");
    const bool button = records::rules::hasPersonButton(field) || records::rules::hasNoteButton(field);
    const auto entries = records::rules::Feed_entries(QStringLiteral("CX"), QString(),
                                                      records::rules::FeedCell([](const QString&) { return QString(); }), {});
    const QString name = records::rules::nameRewrite(QStringLiteral("john smith"), {});
    return button && !entries.empty() && !name.isEmpty() && records::rules::censusYear(field).isEmpty() ? 0 : 1;
}
