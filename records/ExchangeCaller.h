#pragma once
// ExchangeCaller: what the exchange windows (the GEDCOM import and export, the import and export
// windows, the mapping export and the report designer) ask of the record window that opens them.
// Every record window answers it (RecordWindow); the exchange windows know their caller only so.

#include <QSet>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace datactl {
class DataControl;
}

namespace records {

struct SourceTypeInfo;

class ExchangeCaller {
public:
    virtual const records::SourceTypeInfo& SourceTypeInfo() const = 0;   // the window's record type
    virtual datactl::DataControl* Data1() const = 0;                      // its data, on the records it shows
    virtual QString selection() const = 0;                                // its selection (WHERE and ORDER BY text)
    // The keys of the records an import into the window's table has just added.
    virtual void recordsImported(const QSet<std::int32_t>& keys) { (void)keys; }

protected:
    ~ExchangeCaller() = default;
};

// The caller that a window opening an exchange window is; null for any other widget.
inline ExchangeCaller* exchangeCaller(QWidget* window) { return dynamic_cast<ExchangeCaller*>(window); }

}  // namespace records
