// Linked into the test programs that open genuine Jet files through the engine: registers the Jet
// reader before any test runs, as every program's start-up does.

#include "jet/JetDatabase.h"

namespace {
const bool kJetFilesRegistered = (jet::registerJetFiles(), true);
}  // namespace
