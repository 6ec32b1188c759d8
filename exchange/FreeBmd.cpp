#include "exchange/FreeBmd.h"

#include "core/ErrorText.h"
#include "dao/DaoError.h"
#include "dao/ErrorNumbers.h"
#include "dao/foreign/SelectedRows.h"
#include "dao/foreign/SelectInto.h"
#include "dao/foreign/TextDecoder.h"
#include "files/ReplaceFile.h"

#include <QFile>

namespace exchange {

namespace {

using dao::foreign::TextDecoder;

const QString kSource = QStringLiteral("TallosII");
constexpr qsizetype kFlushAt = 64 * 1024;

// Blanks at either end go; other white space stays, as the line's own trim has it.
void trimBlanks(QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    text.truncate(last);
    if (first > 0) text.remove(0, first);
}

QString kindOf(const QString& code) {
    if (code == QLatin1String("CX")) return QStringLiteral("BIRTH");
    if (code == QLatin1String("CY")) return QStringLiteral("MARRIAGE");
    if (code == QLatin1String("CZ")) return QStringLiteral("DEATH");
    return {};
}

// The quarter of a record, or 0 when it holds no whole number from 1 to 4.
int quarterOf(const QVariant& value) {
    if (value.isNull()) return 0;
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UChar: {
        const qlonglong q = value.toLongLong();
        return q >= 1 && q <= 4 ? static_cast<int>(q) : 0;
    }
    default:
        break;
    }
    bool ok = false;
    const double q = value.toString().trimmed().toDouble(&ok);
    if (!ok || q != static_cast<int>(q) || q < 1 || q > 4) return 0;
    return static_cast<int>(q);
}

// The file, kept in a buffer of its own and handed to the system in large writes.
class UploadFile {
public:
    explicit UploadFile(const QString& path) : m_out(path) {
        // The password stands in the file in clear: nobody but its owner may read it.
        m_out.setCheck([](const QString& temp, QString& reason) {
            if (QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return true;
            reason = QStringLiteral("its permissions could not be set");
            return false;
        });
        if (!m_out.open()) fail();
    }
    void line(const QString& text) {
        m_buffer += TextDecoder::encode(text, TextDecoder::Encoding::Cp1252);
        m_buffer += "\r\n";
        if (m_buffer.size() >= kFlushAt) flush();
    }
    void commit() {
        flush();
        if (!m_out.commit()) fail();
    }

private:
    void flush() {
        if (!m_buffer.isEmpty() && m_out.write(m_buffer) < 0) fail();
        m_buffer.clear();
    }
    [[noreturn]] void fail() { throw dao::DaoError(core::errPathFileAccess, m_out.failureText(), kSource); }

    files::ReplaceFile m_out;
    QByteArray m_buffer;
};

}  // namespace

bool hasFreeBmd(const QString& code) { return !kindOf(code).isEmpty(); }

QString freeBmdRecordSource(const QString& code) {
    if (code == QLatin1String("CX"))
        return QStringLiteral("Select Year, Quarter, Surname, Forename, MotherForename + ' ' + MotherMaidenname As Mother, "
                              "RegistrationDistrict, Volume, Page from ");
    if (code == QLatin1String("CY"))
        return QStringLiteral("Select Year, Quarter, Surname, Forename, RegistrationDistrict, Volume, Page from ");
    if (code == QLatin1String("CZ"))
        return QStringLiteral("Select Year, Quarter, Surname, Forename, Age, RegistrationDistrict, Volume, Page from ");
    return {};
}

QString freeBmdInfoLine(const FreeBmdAnswers& answers, const QString& code) {
    QString email = answers.email.trimmed();
    if (email.isEmpty()) email = QStringLiteral("No email available");
    // An empty password stays empty: any word put in its place would be one password for everyone.
    const QString password = answers.password.trimmed();
    QString sequence = answers.sequence.toUpper().trimmed();
    if (sequence.isEmpty()) sequence = QStringLiteral("Unknown");
    return QStringLiteral("+INFO,") + email + QLatin1Char(',') + password + QLatin1Char(',') + sequence + QLatin1Char(',') + kindOf(code);
}

QString freeBmdMonth(int quarter) {
    static const char* const kMonths[] = {"Mar", "Jun", "Sep", "Dec"};
    return quarter >= 1 && quarter <= 4 ? QString::fromLatin1(kMonths[quarter - 1]) : QString();
}

FreeBmdRun writeFreeBmd(dao::foreign::SelectStream& rows, const QString& code, const QStringList& lineFields, const FreeBmdAnswers& answers,
                        const QString& path, const std::function<void(long)>& progress) {
    if (rows.atEnd()) throw dao::DaoError(dao::errNoCurrentRecord, core::standardErrorText(dao::errNoCurrentRecord), QStringLiteral("DAO.Recordset"));

    // The fields are found once; a field the records lack fails here, before the file is begun.
    const std::vector<dao::foreign::FieldInfo>& fields = rows.fields();
    auto fieldAt = [&](const QString& name) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<qsizetype>(i);
        throw dao::DaoError(dao::errItemNotFound, core::standardErrorText(dao::errItemNotFound), QStringLiteral("DAO.Fields"));
    };
    struct LineField {
        qsizetype at;
        bool mother;
    };
    std::vector<LineField> line;
    const bool births = code == QLatin1String("CX");
    for (const QString& name : lineFields) line.push_back({fieldAt(name), births && name.compare(QLatin1String("Mother"), Qt::CaseInsensitive) == 0});
    const qsizetype yearAt = fieldAt(QStringLiteral("Year"));
    const qsizetype quarterAt = fieldAt(QStringLiteral("Quarter"));

    UploadFile file(path);
    file.line(freeBmdInfoLine(answers, code));

    FreeBmdRun run;
    QString lastYear;
    int lastQuarter = 0;
    long counter = 0;
    QVariantList values;
    QString text;
    while (rows.next(values)) {
        ++counter;
        const QVariant& yearValue = values[yearAt];
        const QString year = yearValue.isNull() ? QString() : yearValue.toString();
        const int quarter = quarterOf(values[quarterAt]);
        if (quarter == 0) {
            ++run.leftOut;
            continue;
        }
        if (lastQuarter == 0 || year != lastYear || quarter != lastQuarter) {
            file.line(QStringLiteral("+U,") + year + QLatin1Char(',') + freeBmdMonth(quarter));
            lastYear = year;
            lastQuarter = quarter;
        }
        if (progress) progress(counter);
        // Mothers' names are indexed from 1911 on; each record is judged by its own year.
        const bool withMother = year >= QLatin1String("1911");
        text.resize(0);
        for (const LineField& f : line) {
            if (f.mother && !withMother) continue;
            text += dao::foreign::exportText(values[f.at], fields[static_cast<size_t>(f.at)].type);
            text += QLatin1Char(',');
        }
        trimBlanks(text);
        if (text.endsWith(QLatin1Char(','))) text.chop(1);
        file.line(text);
        ++run.written;
    }
    file.commit();
    return run;
}

}  // namespace exchange
