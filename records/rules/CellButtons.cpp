#include "records/rules/CellButtons.h"

#include <QHash>
#include <QStringList>

namespace records::rules {

namespace {

constexpr PersonButton kPersonButtons[] = {
    {"Fullname", "Familyref", "Personalref", nullptr, nullptr, nullptr, true, "Forename", "Surname", nullptr, false},
    {"HusbandName", "HusbandFamilyref", "HusbandPersonalref", nullptr, nullptr, nullptr, true, "HusbandForename",
     "HusbandSurname", nullptr, false},
    {"WifeName", "WifeFamilyref", "WifePersonalref", nullptr, nullptr, nullptr, true, "WifeForename", "WifeSurname",
     nullptr, false},
    {"Spousename", "SpouseFamilyref", "SpousePersonalref", "SpouseForename", "SpouseSurname", "PY", true,
     "SpouseForename", "SpouseSurname", nullptr, false},
    {"Fathername", "FatherFamilyref", "FatherPersonalref", "FatherForename", "Fathersurname", "PR PY", true,
     "FatherForename", "Fathersurname", "PR PY", false},
    {"Mothername", "MotherFamilyref", "MotherPersonalref", "MotherForename", "Mothersurname", "PR PY", true,
     "MotherForename", "Mothersurname", "PR PY", false},
    {"MothersFather", "MothersFatherFamilyref", "MothersFatherPersonalref", nullptr, nullptr, nullptr, true},
    {"HusbandsFather", "HusbandsFatherFamilyref", "HusbandsFatherPersonalref", nullptr, nullptr, nullptr, true},
    {"HusbandsMother", "HusbandsMotherFamilyref", "HusbandsMotherPersonalref", nullptr, nullptr, nullptr, true},
    {"WifesFather", "WifesFatherFamilyref", "WifesFatherPersonalref", nullptr, nullptr, nullptr, true},
    {"WifesMother", "WifesMotherFamilyref", "WifesMotherPersonalref", nullptr, nullptr, nullptr, true},
    {"MotherMaidenname", "MotherFamilyref", "MotherPersonalref", "MotherForename", "Surname", nullptr, false,
     "MotherForename", "Surname", nullptr, true},
    {"Parentname", "ParentFamilyref", "ParentPersonalref", nullptr, nullptr, nullptr, true},
    {"Mastersname", "MastersFamilyref", "MastersPersonalref", nullptr, nullptr, nullptr, true},
    {"Executor1", "Executor1Familyref", "Executor1Personalref", nullptr, nullptr, nullptr, true},
    {"Executor2", "Executor2Familyref", "Executor2Personalref", nullptr, nullptr, nullptr, true},
    {"Executor3", "Executor3Familyref", "Executor3Personalref", nullptr, nullptr, nullptr, true},
    {"Nextofkin", "NextofkinFamilyref", "NextofkinPersonalref", nullptr, nullptr, nullptr, true},
    {"Groomsname", "GroomsFamilyref", "GroomsPersonalref", nullptr, nullptr, nullptr, true},
    {"Bridesname", "BridesFamilyref", "BridesPersonalref", nullptr, nullptr, nullptr, true},
    {"Witness1name", "Witness1Familyref", "Witness1Personalref", nullptr, nullptr, nullptr, true},
    {"Witness2name", "Witness2Familyref", "Witness2Personalref", nullptr, nullptr, nullptr, true},
    {"Witness3name", "Witness3Familyref", "Witness3Personalref", nullptr, nullptr, nullptr, true},
    {"Sponsor1name", "Sponsor1Familyref", "Sponsor1Personalref", nullptr, nullptr, nullptr, true},
    {"Sponsor2name", "Sponsor2Familyref", "Sponsor2Personalref", nullptr, nullptr, nullptr, true},
    {"Forename", "Familyref", "Personalref", "Forename", "Surname", nullptr, false, "Forename", "Surname", nullptr, false},
    // A parent's or spouse's forename column: the surname box starts from the record's surname
    // unless the person's own surname column holds one, and goes back into that column.
    {"FatherForename", "FatherFamilyref", "FatherPersonalref", "FatherForename", "Surname", nullptr, false,
     "FatherForename", "Fathersurname", nullptr, false},
    {"MotherForename", "MotherFamilyref", "MotherPersonalref", "MotherForename", "Surname", nullptr, false,
     "MotherForename", "Mothersurname", nullptr, false},
    {"SpouseForename", "SpouseFamilyref", "SpousePersonalref", "SpouseForename",
     "Surname", nullptr, false, "SpouseForename", "SpouseSurname", nullptr, false},
    {"SpouseSurname", "SpouseFamilyref", "SpousePersonalref", "SpouseForename", "SpouseSurname", nullptr, false,
     "SpouseForename", "SpouseSurname", nullptr, false},
};

// The note columns (and the flag columns of notes) whose button opens the note editor, with the
// letter that tells the editor which column it edits.
const QHash<QString, QString>& noteLetters() {
    static const QHash<QString, QString> letters{
        {QStringLiteral("Flag"), QStringLiteral("N")},           {QStringLiteral("Willflag"), QStringLiteral("W")},
        {QStringLiteral("Documenttext"), QStringLiteral("D")},   {QStringLiteral("Indenture"), QStringLiteral("I")},
        {QStringLiteral("Inscription"), QStringLiteral("M")},    {QStringLiteral("Licence"), QStringLiteral("L")},
        {QStringLiteral("Newspaperentry"), QStringLiteral("X")}, {QStringLiteral("Publicationtext"), QStringLiteral("Z")},
        {QStringLiteral("Additionalinfo"), QStringLiteral("A")},
    };
    return letters;
}

}  // namespace

const PersonButton* personButton(const QString& field) {
    for (const PersonButton& b : kPersonButtons)
        if (field.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

bool onCodes(const char* codes, const QString& code) {
    return codes == nullptr || QString::fromLatin1(codes).split(QLatin1Char(' ')).contains(code);
}

bool hasPersonButton(const QString& field) {
    return personButton(field) != nullptr || field.compare(QLatin1String("FMS"), Qt::CaseInsensitive) == 0;
}

QString noteLetter(const QString& field) {
    for (auto it = noteLetters().constBegin(); it != noteLetters().constEnd(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

bool hasNoteButton(const QString& field) {
    return !noteLetter(field).isEmpty() || field.compare(QLatin1String("Imageflag"), Qt::CaseInsensitive) == 0;
}

}  // namespace records::rules
