#pragma once
// The buttons of the main window's toolbar, in their first order: caption, key, tip, the text its
// customise list shows, and what a click opens.

#include <array>

namespace core {

enum class ButtonAction {
    Navigator,     // the source navigator on the button's group
    RecordGrid,    // the general record window on the button's form code
    MasterIndex,   // the master index window
    Settings,      // the settings window
};

struct ToolbarButton {
    const char* caption;
    const char* key;
    const char* tip;
    const char* description;
    ButtonAction action;
    const char* code;   // form code of a RecordGrid button
};

inline constexpr std::array<ToolbarButton, 22> kToolbarButtons{{
    {"Address", "Address", "Correspondents and other Addresses", "", ButtonAction::Navigator, ""},
    {"Index", "Index", "Master Index", "", ButtonAction::MasterIndex, ""},
    {"Civil Reg", "Civil", "Civil Indexes and Certificates", "", ButtonAction::Navigator, ""},
    {"Parish", "Parish", "Parish Records", "", ButtonAction::Navigator, ""},
    {"Licence", "Licence", "Marriage Licences - Allegations and Bonds", "Marriage Licences", ButtonAction::Navigator, ""},
    {"Poor 1834+", "Poorlaw", "Poor Law Records", "", ButtonAction::Navigator, ""},
    {"Census", "Census", "Census Returns", "", ButtonAction::Navigator, ""},
    {"MI", "Monument", "Monumental Inscriptions", "", ButtonAction::Navigator, ""},
    {"Probate", "Probate", "Wills and Admons", "", ButtonAction::Navigator, ""},
    {"IGI", "IGI", "International Genealogical Index", "", ButtonAction::Navigator, ""},
    {"School", "School", "School Records", "", ButtonAction::Navigator, ""},
    {"Court", "Court", "Court Records", "", ButtonAction::RecordGrid, "CT"},
    {"Service", "Service", "Army, Navy and Airforce, Merchant, Militia", "", ButtonAction::Navigator, ""},
    {"Tax/Pop", "Taxpop", "Taxes and Population Records", "", ButtonAction::RecordGrid, "TP"},
    {"Published", "Published", "Trade, Newspaper sources etc", "", ButtonAction::Navigator, ""},
    {"Deeds", "Deeds", "Title Deeds", "", ButtonAction::RecordGrid, "DD"},
    {"Apprentice", "Apprentice", "Apprenticeship Records", "", ButtonAction::RecordGrid, "AP"},
    {"Other", "Other", "Other Sources", "", ButtonAction::RecordGrid, "OR"},
    {"Pictures", "Pictures", "Pictures and Images", "", ButtonAction::RecordGrid, "JM"},
    {"GEDCOM", "Gedcom", "GEDCOM data", "", ButtonAction::RecordGrid, "GD"},
    {"Research", "Research", "", "Research Notes", ButtonAction::Navigator, ""},
    {"Options", "Option", "", "Function Keys, Date formats etc", ButtonAction::Settings, ""},
}};

}  // namespace core
