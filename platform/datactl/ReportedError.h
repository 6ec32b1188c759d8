#pragma once
// The engine error that a data control's Error event is reporting, while that event runs; null at
// any other time. Its description names what the standard text of its number leaves empty (the
// file of "Unrecognized database format", the table of "cannot find the input table").

namespace dao {
class DaoError;
}

namespace datactl {

const dao::DaoError* reportedError();

// While it lives, reportedError() is error: around a call of the Error event (the control's own, or
// a window's where it catches the error of setting the control up).
class ReportingError {
public:
    explicit ReportingError(const dao::DaoError& error);
    ~ReportingError();
    ReportingError(const ReportingError&) = delete;
    ReportingError& operator=(const ReportingError&) = delete;

private:
    const dao::DaoError* m_outer;
};

}  // namespace datactl
