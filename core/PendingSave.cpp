#include "core/PendingSave.h"

#include "core/Steps.h"
#include "core/TallosMod.h"
#include "dao/Workspace.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace core {

namespace {

// "Saving CB 215.pending": the form code and the key of the record being saved.
const QString kPrefix = QStringLiteral("Saving ");
const QString kSuffix = QStringLiteral(".pending");

QString markName(const QString& formcode, std::int32_t key) {
    return kPrefix + formcode + QLatin1Char(' ') + QString::number(key) + kSuffix;
}

}  // namespace

PendingSave::PendingSave(const TallosMod& mod, const QString& formcode, std::int32_t key) {
    if (dao::DefaultWorkspace().transactionLevel() > 0) return;
    const QString path = mod.Data_folder + markName(formcode, key);
    // Written whole and reaching the disk, folder included, before the record is written.
    files::ReplaceFile mark(path);
    if (!mark.open() || mark.write(QByteArray("record being saved\n")) < 0 || !mark.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, mark.errorString()).toStdString());
    m_path = path;
}

PendingSave::~PendingSave() {
    if (m_path.isEmpty() || m_written) return;
    QFile::remove(m_path);
}

void PendingSave::firstFileWritten() { m_written = true; }

void PendingSave::done() {
    if (!m_path.isEmpty()) QFile::remove(m_path);
    m_path.clear();
}

void Complete_pending_saves(TallosMod& mod) {
    static const QRegularExpression name(QStringLiteral("^Saving (\\S+) (-?\\d+)\\.pending$"));
    const QDir folder(mod.Data_folder);
    const QStringList marks = folder.entryList({kPrefix + QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString& mark : marks) {
        const QRegularExpressionMatch m = name.match(mark);
        if (!m.hasMatch() || !mod.Complete_save) continue;
        bool completed = false;
        // A save that cannot be completed now keeps its mark for the next opening; what failed is
        // logged with the skipped steps.
        step([&] {
            mod.Complete_save(m.captured(1), m.captured(2).toInt());
            completed = true;
        });
        if (completed) QFile::remove(folder.filePath(mark));
    }
}

}  // namespace core
