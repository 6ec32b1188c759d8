#pragma once
// The events of the zip component. Each one is called synchronously while the operation runs, in
// the caller's thread, so a window may update itself, run the event loop and set the component's
// abort from inside a handler. Every handler does nothing unless overridden.

#include <QString>
#include <QtGlobal>

namespace archive {

class ZipEvents {
public:
    virtual ~ZipEvents();

    // An entry is begun. For Adding and Updating, FileName is the full path of the file read;
    // for Extracting and Testing, the stored name of the entry. size is in bytes.
    virtual void Adding(const QString& FileName, qint64 size);
    virtual void Updating(const QString& FileName, qint64 size);
    virtual void Extracting(const QString& FileName, qint64 size);
    virtual void Testing(const QString& FileName, qint64 size);
    virtual void Deleting(const QString& FileName);
    virtual void Fixing(const QString& FileName);

    // Percent done of the current entry, and of the whole operation in bytes; 0 to 100, raised
    // only when the whole percent changes.
    virtual void Status(int Completion);
    virtual void GlobalStatus(int CompletionBytes);

    // One call per entry during list. FileName is the stored path ('/' between folders, a folder
    // entry ends in '/'); PSize the packed size; FTime "dd/MM/yy HH:mm" in local time; Ratio the
    // percent saved by compression (negative when the entry grew).
    virtual void Listing(const QString& FileName, qint64 size, qint64 PSize, const QString& FTime, int Ratio);

    // A file or entry is left out; Reason is one of archive::skip.
    virtual void SkippingFile(const QString& FileName, int Reason);

    // Extract would overwrite the file Origname: Cmd comes in as replace::Keep; set it to
    // replace::Overwrite to replace the file. Add (not update) would replace the entry stored as
    // Origname: Cmd comes in as replace::Overwrite; set it to replace::Keep to leave the entry as it
    // is. Either way, set the component's abort to stop.
    virtual void Replace(const QString& Origname, int& Cmd);

    // A volume of a split archive is not where it was looked for. DiskNumber is the volume's
    // number from 1 (name.z01), or 0 for the last one (name.zip). Location comes in as the path
    // looked at; the handler may point it at the file or at the folder that holds it, and sets
    // the component's abort when the user cancels.
    virtual void Newdisk(int DiskNumber, QString& Location);
};

}  // namespace archive
