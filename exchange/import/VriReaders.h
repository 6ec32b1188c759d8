#pragma once
// The Vital Records Index readers: clsVRIUK (British Isles and North America: VD, VE, VF, VG) and
// clsVRIAU (Australia: VA, VB, VC) turn the text of a result file into records of the record
// type. The text is cut into items at line ends and tabs; an item's label (up to its first colon)
// decides the field. A name line starts a record, which stays pending (in memory) until the next
// name line or the end of the text; a pending record that is not saved is simply dropped.

#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace dao {
class Recordset;
}
namespace core {
class KeyBlock;
}

namespace exchange {

class ImportTarget;
class ImportRow;

// An error that ended the reading: the procedure it arose in and the item being read.
struct VriError {
    int number = 0;
    QString description;
    QString source;   // the procedure
    QString item;
};

class VriReader {
public:
    virtual ~VriReader();

    QString myFormcode;
    // The plain text of the rich-text box, line ends as carriage returns.
    QString text;
    // Puts the box's caret at a position of the text; runs the event pump.
    std::function<void(int)> caret;
    std::function<void()> pump;

    ImportTarget* rsRecordset = nullptr;   // the target table, for appending
    dao::Recordset* rsCounty = nullptr;    // the Counties table of the master database
    core::KeyBlock* keys = nullptr;        // the record keys
    int Datahaschanged = 0;                // the number of records saved
    QSet<std::int32_t> savedKeys;          // their keys

    // Reads the whole text and saves the records. Throws VriError.
    void Read_rtf();
    // The county code of the first Counties row whose Description contains the text; not found
    // gives the text itself and false, an empty text an empty result and false.
    bool Get_County(const QString& text, QString& result);

    static std::unique_ptr<VriReader> forCode(const QString& code);

protected:
    virtual void Process_Field(const QString& item) = 0;
    virtual void Add_New_Record() = 0;
    void Process_Name(const QString& item);
    void Process_Groom(const QString& item);
    // Runs one procedure; an error leaving it carries the procedure's name (the innermost one).
    void run(const char* procedure, const std::function<void()>& body, const QString& item = QString(), bool addItem = false);
    static void splitItem(const QString& item, QString& label, QString& value);

    bool pending() const { return m_pending != nullptr; }
    ImportRow& record();   // the pending record; 3020 when none is pending
    void set(const QString& field, const QString& value);
    QString get(const QString& field);
    void saveRecord();
    void dropRecord();

private:
    void startRecord(const QString& item, bool groom);
    std::unique_ptr<ImportRow> m_pending;
};

class clsVRIUK : public VriReader {
protected:
    void Process_Field(const QString& item) override;
    void Add_New_Record() override;

public:
    void Add_chrbrth();
    void Add_marriage();
    static QString Get_Recordedin(const QString& value);
    static int Comma_count(const QString& value);

private:
    void recordedIn(const QString& value);
    QString m_note;   // the pending note
};

class clsVRIAU : public VriReader {
protected:
    void Process_Field(const QString& item) override;
    void Add_New_Record() override;
};

}  // namespace exchange
