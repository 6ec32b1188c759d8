/*
 * Builds the user-facing texts from the zip component's results. CalculateK turns a byte count
 * into whole kilobytes, and newDiskPrompt words the request for a disk of a split set.
 * resultMessage maps a result code to its text and icon, or to no message at all. Its wording
 * depends on the caller's style and on whether a multidisk archive is in use. None of the
 * functions keeps state, so they can be called in any order.
 */
#include "zip/ZipTexts.h"

namespace archive {

// Integer division truncates toward zero, so 2047 gives "1K" and -1500 gives "-1K".
QString CalculateK(qint64 bytes) {
    return QString::number(bytes / 1024) + QLatin1Char('K');
}

// Any number other than 0 is printed as it stands, including negatives, so 3 gives "Please insert
// disk #3 of the set.".
QString newDiskPrompt(int DiskNumber) {
    if (DiskNumber == 0) return QStringLiteral("Please insert the last disk of the set.");
    return QStringLiteral("Please insert disk #") + QString::number(DiskNumber) + QStringLiteral(" of the set.");
}

// Any positive code without a case of its own falls to the default text, which still takes doing.
// For example, code 999 with "adding" reads "An error occured while adding the specified files.".
std::optional<ResultMessage> resultMessage(int code, const QString& doing, MessageStyle style, bool multidisk) {
    // These codes, and every code of 0 and below, produce no message.
    if (code <= 0 || code == 10 || code == 30 || code == 140) return std::nullopt;
    const bool tool = style == MessageStyle::ArchiveTool;
    // Only codes 40, 50 and 190 take the exclamation icon. Every other code that gets a message is
    // shown as critical.
    const MessageIcon icon = (code == 40 || code == 50 || code == 190) ? MessageIcon::Exclamation : MessageIcon::Critical;
    // The lambda pairs each text with the icon chosen above, so no case below sets the icon
    // itself.
    auto msg = [&](const QString& text) { return ResultMessage{text, icon}; };
    switch (code) {
    case 40: return msg("Some files were skipped while " + doing + ".");
    case 50: return msg("The Zip file is empty.");
    case 100: return msg("Could not find the archive file.");
    case 110:
    case 160:
        return msg(tool ? QStringLiteral("The archive file is corrupted. Try using the Fix option on it.")
                        : QStringLiteral("The archive file is corrupted. Try using the Fix option on it. (Talzip)"));
    case 120: return msg("Ran out of memory while " + doing + ".");
    case 130: return msg("Invalid property settings. Check your code.");
    case 150:
        // Only this case reads multidisk.
        return msg(multidisk ? QStringLiteral("A full disk was inserted instead of an empty one.")
                             : "Disk full while " + doing + ".");
    case 180:
        return msg("Another application is currently performing a similar task. Wait until the other "
                   "application has completed its operation.");
    case 190: return msg("The " + doing + " operation was aborted.");
    case 200: return msg("Test failed - errors in the archive.");
    case 210: return msg("No files ended up being tested in the archive.");
    case 280: return msg("Problem with the temporary file.");
    case 290: return msg((tool ? "Problem reading from file while " : "Problem reading from backup while ") + doing + ".");
    case 300: return msg((tool ? "Problem writing to file while " : "Problem writing to backup while ") + doing + ".");
    case 310:
        if (tool) return msg("Problem creating file while " + doing + ".");
        return msg("Problem creating backup while " + doing + ".\r\nDisk could be write protected?");
    case 350: return msg("Attempt to remove parent directory.");
    case 370: return msg("Names repeated in archive after discarding pathnames.");
    case 380: return msg("Could not update the Zip archive date. Archive only contains directories or is empty.");
    case 400: return msg("Read/Write error with the Zip file or one of the files to process.");
    case 410: return msg("Cannot work on multiple-disk archives when not in Multidisk mode.");
    case 420: return msg("Wrong disk was inserted too many times.");
    case 430: return msg("Operation not supported for Multidisk Zip archives.");
    case 440: return msg("Could not open the self-extractor binary.");
    case 450: return msg("Could not open the self-extractor configuration file");
    case 460: return msg("Invalid command parameter passed to an Zip event.");
    case 470: return msg("Not enough space on first disk to write self-extractor.");
    case 490: return msg("Invalid self-extractor binary version.");
    case 510: return msg("Problem creating destination directory while " + doing + ".");
    default: return msg("An error occured while " + doing + " the specified files.");
    }
}

}  // namespace archive
