#pragma once
// Result codes of the zip component's operations. 0 is success; the numbers are the ones the
// backup windows and the archive tool test and hand to their message procedures.

namespace archive {

enum class Result : int {
    Success = 0,
    NothingToDo = 10,             // nothing matched or everything was already up to date (silent)
    FilesSkipped = 40,            // the operation finished but skipped some files (SkippingFile told which)
    EmptyArchive = 50,            // the archive holds no entries (or is an empty file)
    ArchiveNotFound = 100,        // the zip file name names no file
    ArchiveCorrupted = 110,       // not a readable archive; after fix: too corrupted to be fixed
    OutOfMemory = 120,
    InvalidSettings = 130,        // a setting is out of range (compression level, volume size, no zip file name)
    DiskFull = 150,
    InconsistentArchive = 160,    // the archive's directory and headers disagree
    Busy = 180,                   // an operation was started while another one was running
    Aborted = 190,                // abort was set, or a Replace or Newdisk handler cancelled
    TestFailed = 200,             // test found entries whose data is bad
    NothingTested = 210,          // test ended without testing any entry
    TempFileError = 280,
    ReadError = 290,
    WriteError = 300,
    CreateError = 310,
    NamesRepeated = 370,          // two files to add would be stored under the same name
    NoDateToUpdate = 380,         // update zip date: no file entries in the archive
    ReadWriteError = 400,         // any other failure of the zip library
    MultidiskNotEnabled = 410,    // a split archive while multi-disk mode is off
    WrongDiskTooManyTimes = 420,  // a volume was still missing after the Newdisk event three times
    NotForMultidisk = 430,        // fix of a split archive
    CreateFolderError = 510,      // the target folder of extract could not be made
};

// The add operation's mode (its numeric argument).
enum class AddMode : int {
    Add = 0,     // add every file, replacing entries of the same name
    Update = 2,  // add new files, replace only entries older than their file
};

// What extract does with a file that already exists.
enum class Overwrite : int {
    Ask = 0,     // raise Replace and do what the handler answers (the starting setting)
    Never = 1,   // keep the file and raise SkippingFile with reason 7
    Always = 2,  // replace it without asking
};

// Reasons of the SkippingFile event.
namespace skip {
constexpr int FileNotFound = 0;
constexpr int UnknownCompression = 1;
constexpr int BadCrc = 2;
constexpr int UpToDate = 3;
constexpr int CannotOpen = 4;     // also an entry whose name would land outside the target folder
constexpr int NoPassword = 5;
constexpr int CorruptedData = 6;
constexpr int NotOverwriting = 7;
}  // namespace skip

// Answers a Replace handler puts into Cmd.
namespace replace {
constexpr int Keep = 0;
constexpr int Overwrite = 1;
}  // namespace replace

constexpr int code(Result r) { return static_cast<int>(r); }

}  // namespace archive
