// Translation of the engine dialect.
#include "DaoFixture.h"
