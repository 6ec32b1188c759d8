/*
 * Wraps the dialog layer's file dialogs for the archive tool and works with the raw multi-file
 * selection they produce. SelectFilesDialog packs several chosen files into one string: the
 * folder, then each name after a NUL. CountSelectedFiles and GetSelectedFile read that string
 * back, file by file from 1. ShortenPath replaces leading folders with "..." until a status line
 * fits its panel.
 */
#include "Talzip/TalBase.h"

#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QWidget>

namespace talzip {

namespace {

const QString kZipFilter = QStringLiteral(
    "Zip archives (*.zip)|*.zip|Self-extracting Zip archives (*.exe)|*.exe|All files (*.*)|*.*");

struct PurposeText {
    const char* title;
    bool save;
};
// One entry per ZipPurpose value, in the enum's order. Only New asks with a save dialog.
constexpr PurposeText kPurposes[] = {
    {"Open Archive", false}, {"New Archive", true}, {"Test Archive", false}, {"Fix Archive", false}, {"Delete Archive", false},
};

constexpr QChar kNul = QChar(0);

}  // namespace

QString SelectZipDialog(int purpose) {
    // A purpose outside the table returns empty, the same as a cancelled dialog.
    if (purpose < 0 || purpose >= int(std::size(kPurposes))) return {};
    // The dialog goes through the dialog layer itself rather than through CommonDialog, so the
    // program's current folder stays where it is.
    ui::FileRequest request;
    request.save = kPurposes[purpose].save;
    request.title = QString::fromLatin1(kPurposes[purpose].title);
    request.filter = kZipFilter;
    request.initDir = QDir::currentPath();
    request.defaultExt = QStringLiteral("zip");
    const ui::FileResult result = ui::dialogHandler().fileDialog(request);
    if (result.cancelled || result.fileName.isEmpty()) return {};
    QString path = QFileInfo(result.fileName).absoluteFilePath();
    // A name without an extension gets ".zip" when saving, or when no such file exists. Opening
    // "backup" keeps that name if the file is there, and otherwise becomes "backup.zip".
    if (QFileInfo(path).suffix().isEmpty() && (request.save || !QFileInfo::exists(path))) path += QStringLiteral(".zip");
    return path;
}

QString SelectFilesDialog(const QString& title) {
    ui::FileRequest request;
    request.title = title;
    request.filter = QStringLiteral("All files (*.*)|*.*");
    request.initDir = QDir::currentPath();
    request.multiSelect = true;
    const ui::FileResult result = ui::dialogHandler().fileDialog(request);
    if (result.cancelled) return {};
    // A single file comes back as its full path, with no NUL, and counts as one file.
    if (result.fileNames.size() <= 1) return result.fileName;
    // Several files: their folder, then each name after a NUL.
    QString selection = QFileInfo(result.fileNames.front()).absolutePath();
    for (const QString& name : result.fileNames) selection += kNul + QFileInfo(name).fileName();
    return selection;
}

qint64 CountSelectedFiles(const QString& selection) {
    const qint64 nuls = selection.count(kNul);
    // Example: "/d", NUL, "a", NUL, "b" holds two NULs and so names two files. A plain path counts
    // as one.
    return nuls == 0 ? 1 : nuls;
}

QString GetSelectedFile(const QString& selection, qint64 n) {
    const qsizetype first = selection.indexOf(kNul);
    if (first < 0) return selection;
    QString folder = selection.left(first);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QStringList names = selection.mid(first + 1).split(kNul);
    // Positions outside 1 to the number of names, and an empty name between two NULs, both give an
    // empty result.
    if (n < 1 || n > names.size()) return {};
    const QString& name = names[qsizetype(n - 1)];
    if (name.isEmpty()) return {};
    return folder + name;
}

QString ShortenPath(QString s, const QWidget& window, int widthTwips) {
    const QFontMetrics metrics(window.font());
    const QString dots = QStringLiteral("...");
    qsizetype i = -1;   // positions from 0; -1 for none
    for (;;) {
        if (ui::pixelsToTwips(metrics.horizontalAdvance(s)) <= widthTwips) return s;
        const qsizetype d = s.indexOf(dots);
        if (d >= 0) s.remove(d, dots.size() + 1);
        // Each pass first takes out the "..." of the last pass together with the slash after it.
        // It then puts "..." in place of the folder after the first slash found from position 2.
        // Example: "/home/u/docs/f.txt" becomes "/home/.../docs/f.txt", then "/home/.../f.txt".
        i = s.indexOf(QLatin1Char('/'), 2);
        const qsizetype j = s.indexOf(QLatin1Char('/'), i < 0 ? 0 : i + 1);
        if (j < 0) break;
        s = s.left(i + 1) + dots + s.mid(j);
    }
    // When only one slash follows position 2, the loop ends with the dots already removed, so they
    // are put back here. For example, "/home/f.txt" becomes "/home/.../f.txt" again.
    return s.left(i + 1) + dots + s.mid(qMax<qsizetype>(i, 0));
}

}  // namespace talzip
