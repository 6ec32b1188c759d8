#pragma once
// The question every export to a Windows-1252 file kind asks before a character would be lost.

#include <QString>

namespace dao::foreign {
struct CharacterLoss;
}

namespace exchange {

// Says how many values hold characters that the kind (its list text, "dBase IV") cannot hold, and
// which is the first, and asks whether to export anyway; true when the user says yes.
bool askLostCharacters(const dao::foreign::CharacterLoss& loss, const QString& kindText);

}  // namespace exchange
