#pragma once

#include <iterator>

namespace test {

// The Guides menu's entries in order, as the user reads them, and the file each opens.
struct GuideFile {
    const char* caption;
    const char* file;
};

inline constexpr GuideFile kGuideFiles[] = {
    {"&User Manual", "User Manual.pdf"},
    {"&Import Export Step By Step", "Import-Export Step By Step.pdf"},
    {"&Frequently Asked Questions (FAQ)", "FAQ.pdf"},
    {"&Migration Step By Step", "Migrate Step By Step.pdf"},
    {"&New Databases Step By Step", "New Databases Step By Step.pdf"},
    {"&GEDCOM Step By Step", "GEDCOM Step By Step.pdf"},
    {"&Applying Updates", "Installing a new version Step By Step.pdf"},
    {"&LDS Companion Step By Step", "LDS to Tallyhold Step By Step.pdf"},
    {"&Compact Step By Step", "Compact Step By Step.pdf"},
    {"Pu&blishing your index", "Publish Your Index.pdf"},
};

}  // namespace test
