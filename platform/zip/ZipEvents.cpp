/*
 * Default bodies for every ZipEvents handler: each ignores its arguments and returns, leaving
 * Replace's Cmd and Newdisk's Location as they came in, so a subclass overrides only the events it
 * needs.
 */
#include "zip/ZipEvents.h"

namespace archive {

ZipEvents::~ZipEvents() = default;
void ZipEvents::Adding(const QString&, qint64) {}
void ZipEvents::Updating(const QString&, qint64) {}
void ZipEvents::Extracting(const QString&, qint64) {}
void ZipEvents::Testing(const QString&, qint64) {}
void ZipEvents::Deleting(const QString&) {}
void ZipEvents::Fixing(const QString&) {}
void ZipEvents::Status(int) {}
void ZipEvents::GlobalStatus(int) {}
void ZipEvents::Listing(const QString&, qint64, qint64, const QString&, int) {}
void ZipEvents::SkippingFile(const QString&, int) {}
void ZipEvents::Replace(const QString&, int&) {}
void ZipEvents::Newdisk(int, QString&) {}

}  // namespace archive
