#pragma once
// An error as the boxes and the log show it. Links no window, so that the libraries without windows
// (the record rules) can log the steps they skip.

#include <QString>

#include <exception>

namespace core {

// An error as the boxes show it: its number, standard text and source.
struct ErrorInfo {
    int number = 0;
    QString description;
    QString source;
    QString file;           // the database file it concerns, where the engine named one

    // The text followed by a line naming the file, when the error names one.
    QString withFile(const QString& text) const;

    // The error carried by an exception of the database layer, the date class or the dialogs;
    // anything else is error 0 with its what() as text.
    static ErrorInfo from(const std::exception& e);
    // Inside a catch block: the exception being handled, a dialog's cancel among them (Messages.cpp).
    static ErrorInfo fromCurrent();
};

}  // namespace core
