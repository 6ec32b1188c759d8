#include "DaoAccess.h"

#include "ReportError.h"

namespace report {

namespace {

class NoDatabase final : public DataAccess {
public:
    std::unique_ptr<RowSource> openQuery(const QString& dataFile, const QString&) override {
        throw ReportError(errDataFileMissing, QStringLiteral("The data file %1 could not be opened").arg(dataFile));
    }
};

}  // namespace

std::unique_ptr<DataAccess> makeDatabaseAccess() { return std::make_unique<NoDatabase>(); }

}  // namespace report
