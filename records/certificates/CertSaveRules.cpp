#include "records/certificates/CertSaveRules.h"

#include <map>

namespace certs {

namespace {

const std::vector<SaveRules>& rules() {
    static const std::vector<SaveRules> table = {
        {.window = "BCertUK",
         .required = {{"Text1(2)", "A birth year is required."},
                      {"Text2(2)", "A birth name is required."},
                      {"Text2(5)", "A surname is required."}},
         .importErrorBox = true},
        {.window = "DCertUK",
         .eventBox = "Text1(2)",
         .ages = {{"Text1(11)", "CalculatedBirthYear"}},
         .firstTabAtNew = true},
        {.window = "MCertUK",
         .required = {{"Text1(2)", "Both Surnames and a Year are required."},
                      {"Text1(10)", "Both Surnames and a Year are required."},
                      {"Text1(18)", "Both Surnames and a Year are required."}},
         .eventBox = "Text1(2)",
         .ages = {{"Text1(11)", "CalculatedBirthYear"}, {"Text1(19)", "CalculatedBirthYear1"}},
         .emptied = {"Relative"},
         .key = KeyRule::MissingOnly,
         .keyAtNew = true,
         .undoCancels = true,
         .ownAbort = true,
         .reapplyCellRules = true},
        {.window = "BCertSCO",
         .required = {{"Text1(11)", "Names are required."}, {"Text1(1)", "Names are required."}},
         .year = YearRule::LastFour,
         .yearBox = "Text1(2)",
         .errorTitle = "An update error has occurred.",
         .importErrorBox = true},
        {.window = "DCertSCO",
         .required = {{"Text1(4)", "Name and Year are required."}, {"Text1(6)", "Name and Year are required."}},
         .year = YearRule::LastWord,
         .yearBox = "Text1(6)",
         .ages = {{"Text1(9)", "CalculatedBirthYear"}},
         .leaveFirst = {"Text1(4)"},
         .firstTabAtNew = true},
        {.window = "MCertSCO",
         .required = {{"Text1(1)", "Both Surnames and a Year are required."},
                      {"Text1(3)", "Both Surnames and a Year are required."},
                      {"Text1(12)", "Both Surnames and a Year are required."}},
         .year = YearRule::LastWord,
         .yearBox = "Text1(1)",
         .eventBox = "Text1(1)",
         .ages = {{"Text1(5)", "CalculatedBirthYear"}, {"Text1(14)", "CalculatedBirthYear1"}},
         .emptied = {"Relative", "Parish", "Subdistrict"},
         .key = KeyRule::MissingOnly,
         .errorTitle = "An update error has occurred.",
         .leaveFirst = {"Text1(3)", "Text1(12)"},
         .keyAtNew = true,
         .undoCancels = true,
         .deleteStartsNew = false},
        {.window = "BCertIRE",
         .required = {{"Text1(2)", "A birth year is required."},
                      {"Text2(2)", "A birth name is required."},
                      {"Text2(13)", "A surname is required."}},
         .importErrorBox = true},
        {.window = "DCertIRE",
         .required = {{"Text1(2)", "Names and Year are required."}, {"Text1(8)", "Names and Year are required."}},
         .eventBox = "Text1(19)",
         .ages = {{"Text1(11)", "CalculatedBirthYear"}},
         .firstTabAtNew = true},
        {.window = "frmBanns", .required = {{"Text1(2)", "A year is required."}}},
        {.window = "frmparmar", .required = {{"text1(3)", "A marriage year is required."}}, .ownAbort = true},
    };
    return table;
}

}  // namespace

const SaveRules& saveRulesFor(const QString& window) {
    static const std::map<QString, const SaveRules*> byWindow = [] {
        std::map<QString, const SaveRules*> map;
        for (const SaveRules& r : rules()) map.emplace(QString::fromLatin1(r.window), &r);
        return map;
    }();
    static const SaveRules none{.window = ""};
    const auto it = byWindow.find(window);
    return it == byWindow.end() ? none : *it->second;
}

}  // namespace certs
