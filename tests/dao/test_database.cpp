// Files, passwords, transactions.
#include "DaoFixture.h"
