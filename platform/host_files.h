// The files of the machine the program runs on, read byte for byte: both
// host bindings keep their files (firmware images, command files) on the
// real file system. A path is UTF-8 text (on Windows opened through the
// wide-character calls, so that no letter is folded into the ANSI code
// page, and with the long-path prefix when it needs one). A failure is the
// Windows error code the system reports for it, like every failure of the
// seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_system.h"  // the error codes

namespace platform {

// Whether a Ctrl-Z ends text input (standard input, a command file): on
// Windows it does, as the C runtime's text mode ends a file there, whatever
// mode a stream was opened in; elsewhere it is an ordinary character.
[[nodiscard]] bool CtrlZEndsText();

// The bytes a text file holds for `text`, as the C runtime's text mode
// writes them: on Windows each line feed as CR LF, elsewhere the text as
// it is.
[[nodiscard]] std::string TextFileBytes(std::string_view text);

// Appends `bytes` to file `path`, made when missing, with one write on a
// handle opened for appending only (O_APPEND; on Windows FILE_APPEND_DATA
// without FILE_WRITE_DATA, the write under a lock every appender takes):
// each write lands whole at the file's end, so the lines of runs that
// append at once neither mix nor overwrite each other. A FIFO without a
// reader fails at once instead of holding the run.
// A write that runs out of room (a full disk) leaves nothing of the text
// behind, so that the next line does not run on from half of this one.
[[nodiscard]] AppendOutcome AppendToFile(const char* path, std::string_view bytes);

// Whether a file, open by its identity, must not be written: a file that
// the caller keeps apart (the emulated host's own files).
using RefusedFile = std::function<bool(const FileIdentity&)>;

// The same for a file that is the caller's own (the emulated host's logs):
// never through a symbolic link at its name (or on Windows any reparse
// point), never to a file with other names (hard links), nor to a file
// that `refused` names when it is given (the file that was opened: a
// folder on the way replaced by a link cannot lead elsewhere), so that the
// text cannot land in another file, such as the host file. The name is
// looked at last, once the file opened was judged: it must still lead to
// that file, of that name alone (a file linked in at the name and unlinked
// there again meanwhile shows one name of its own), and is opened again
// when it leads to another by then. Such a file fails to open with
// kErrorAccessDenied.
[[nodiscard]] AppendOutcome AppendToOwnFile(const char* path, std::string_view bytes,
                                            const RefusedFile& refused = nullptr);

// What a file or folder made for another file's use (the emulated host's
// lock file, folders and logs beside the host file) is handed over to on a
// POSIX system: the permissions of that file (its owner keeping reading
// and writing; a folder searchable by whoever may read it), its group, and
// its owner when root makes it for a file another user owns. Only what the
// process's own user owns is handed over, and always the object that was
// made, never a link put at its name.
struct HandOver {
    uint32_t mode = 0;
    std::optional<uint32_t> owner;
    uint32_t group = 0;
};

// Where a path below a folder leads once every symbolic link on the way,
// the last name's too, is followed as the system follows it.
struct PathPlace {
    enum class Kind { Inside, Outside, Loop };
    Kind kind = Kind::Inside;
    std::string resolved;  // the absolute path it leads to
    bool link = false;     // the last name is a symbolic link (on Windows: one the system shows)
};

// Where `relative` (no root, no "..", as a host file's path fields are)
// leads below `folder` (absolute): Inside when the place it names lies in
// the folder, links followed (a link to a place inside is fine; a missing
// name is made there), Outside when a link on the way leads out, Loop when
// links go round.
[[nodiscard]] PathPlace PlaceBelow(const std::string& folder, const std::string& relative);

// The names of a path in order, without empty names and "." (a "..", which
// a link's target may hold, stays). Its separators are the system's: '/',
// and on Windows '\\' too.
[[nodiscard]] std::vector<std::string> PathNames(const std::string& path);

// A folder a caller keeps its own files in: the emulated machine's system
// drive, the host file's folder. Its folders are made, and its files
// appended to, only inside it: the folder is opened once, and a path is
// followed step by step from it, a link on the way only to a place inside
// it, and a link planted after the path was checked is not followed out
// (on Windows the opened file's final path is checked, and one made
// outside is taken back). What it makes is handed over (`handOver`, when
// given) through the object made.
class OwnFolder {
  public:
    explicit OwnFolder(std::string folder);
    ~OwnFolder();
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    // The part of `path` (absolute, as the machine's calls spell it) below
    // the folder: false when its text does not begin with the folder's.
    [[nodiscard]] bool below(const std::string& path, std::string* relative) const;

    // Makes the folder `relative` and those on the way that are missing:
    // kErrorSuccess when it made one, kErrorAlreadyExists when all were
    // there, kErrorFileExists when a file has the folder's name, else the
    // error that kept it (kErrorAccessDenied for a path that leads out).
    [[nodiscard]] uint32_t makeFolders(const std::string& relative, const HandOver* handOver);

    // Appends `bytes` to the file `relative` as AppendToOwnFile does, made
    // when missing, with the folders missing on its way (as makeFolders
    // makes them). A regular file stays open for the next append to the
    // same path, which asks only whether the name still leads to it, of
    // that name alone (a log takes many lines); one removed or replaced is
    // opened and checked anew, one that gained another name is not written.
    // (Under wine a program of the prefix cannot replace a file held open,
    // and one it removes keeps its name, taking the lines, until it is
    // closed: wine tells of no removal pending.)
    [[nodiscard]] AppendOutcome append(const std::string& relative, std::string_view bytes,
                                       const RefusedFile& refused, const HandOver* handOver);

    // From now on nothing is made here: folders and files that are there
    // are used, a missing one is not made (the call fails), so that a run
    // that may not change the host file leaves nothing of its own beside
    // it for the file's owner to meet.
    void makeNothing() { makes_ = false; }

  private:
    // The folder's own path for the system, found once.
    const std::string& root() const;

    struct Kept;
    std::string folder_;
    bool makes_ = true;
    std::unique_ptr<Kept> kept_;  // the folder's own path and descriptor, the files kept open
};

// The identity of the file `path` names, links followed; false when there
// is none.
[[nodiscard]] bool IdentityOf(const char* path, FileIdentity* identity);

// Whether `path` names the file `file` now.
[[nodiscard]] inline bool NamesFile(const char* path, const FileIdentity& file) {
    FileIdentity named;
    return IdentityOf(path, &named) && named == file;
}

// Opens `path` to be written anew (as fopen's "wb"), unless the file it
// names is one `refused` names: that file is not cut, the answer is null
// and errno EACCES. Whatever the name leads to, the check is made on the
// file that was opened, before anything is cut.
[[nodiscard]] std::FILE* OpenFileAnew(const char* path, const RefusedFile& refused);

// The size of file `path` in *size, or a Windows error code.
[[nodiscard]] uint32_t GetFileSize(const char* path, int64_t* size);

// fopen(path, mode) of a UTF-8 path; null when it cannot be opened.
[[nodiscard]] std::FILE* OpenFile(const char* path, const char* mode);

// One file opened for reading; closed on every path.
class FileReader {
  public:
    explicit FileReader(const char* path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // kErrorSuccess, or why the file could not be opened.
    uint32_t openError() const { return openError_; }
    // Reads up to `size` bytes into `data`, fewer only at the end of the
    // file: the count in *got, or a Windows error code.
    [[nodiscard]] uint32_t read(void* data, std::size_t size, std::size_t* got);
    // Reads what the file has now, up to `size` bytes: a pipe or a FIFO
    // gives what its writer has written so far, waiting only while it has
    // nothing. The count in *got, 0 at the end; or a Windows error code.
    [[nodiscard]] uint32_t readSome(void* data, std::size_t size, std::size_t* got);
    // Whether the file lies on a disk (no pipe, FIFO or device), so that
    // it can be read again: it is then read from its start once more.
    [[nodiscard]] bool rewind();

  private:
    std::intptr_t handle_ = -1;
    uint32_t openError_ = 0;
};

}  // namespace platform
