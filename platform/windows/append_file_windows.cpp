// Appending to a file on Windows: a handle opened with FILE_APPEND_DATA and
// without FILE_WRITE_DATA writes only at the file's end, and each line
// goes in one WriteFile under a lock that every appender takes. (The C
// runtime's append mode seeks to the end and then writes: two runs can
// seek to the same end, and one line overwrites the other.) An own
// folder's log keeps its handle from one line to the next, each line
// asking only whether the name still leads to that file alone.
#include <windows.h>
#include <winternl.h>

#include <climits>

#include "platform/host_files.h"
#include "platform/windows/append_windows.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/passing_holders.h"
#include "platform/windows/wide_text.h"

// Declared by the driver kit's headers alone.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE folder, HANDLE event, PIO_APC_ROUTINE routine,
                                               PVOID context, PIO_STATUS_BLOCK status,
                                               PVOID entries, ULONG size,
                                               FILE_INFORMATION_CLASS what, BOOLEAN single,
                                               PUNICODE_STRING name, BOOLEAN restart);

namespace platform {

namespace {

// The append lock: one byte far past any end a file reaches, so that it
// holds back only the other appenders, never a reader of the file.
OVERLAPPED AppendLockAt() {
    OVERLAPPED at = {};
    at.OffsetHigh = 0x7fffffffu;
    return at;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file an own file's name last led to, found to be only that name's
// (and inside the folder it was asked to lie in): a log takes many lines,
// and the system's path of a file costs much to ask for (under wine most
// of all), so the same file at the same name is not asked about again.
struct CheckedFile {
    std::wstring name;
    std::wstring folder;
    FileIdentity identity;  // with the system's path
};
CheckedFile lastChecked;

// Takes back the file made at `final` (its system's path) as `identity`,
// when that path still leads to it.
void TakeBackMade(const std::wstring& final, const FileIdentity& identity) {
    HANDLE made =
        CreateFileW(SystemPath(Utf8OfWide(final)).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (made == INVALID_HANDLE_VALUE)
        return;
    OpenFileFacts facts;
    FILE_DISPOSITION_INFO gone = {TRUE};
    if (FactsOf(made, &facts) && facts.disk && facts.identity == identity)
        (void)SetFileInformationByHandle(made, FileDispositionInfo, &gone, sizeof gone);
    CloseHandle(made);
}

// What an own file opened by its name turns out to be.
enum class Opened {
    Taken,    // the file of this name alone (or a pipe or device, which hold no text)
    Refused,  // a file it may not be (below)
    Moved,    // the name leads to another file now, or to none: open it again
};

// Whether the name `path` still leads to the file `opened` found to have
// one name (a link at the name opened itself), and the file has this name
// alone. The file's own count of names is not enough: a file linked in at
// the name and unlinked there again between the open and the count shows
// one name while it keeps its other one elsewhere. The name is opened and
// the file's names counted in two steps, so the file must also be
// unchanged since it was counted before (its change time, which every
// link made or removed moves): through the whole of the look it had one
// name, and the name led to it, so that name was its only one. A file
// changed meanwhile is opened again.
Opened NamedAlone(const std::wstring& path, const OpenFileFacts& opened) {
    HANDLE named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return Opened::Moved;
    OpenFileFacts facts;
    const bool known = FactsOf(named, &facts) && facts.disk;
    CloseHandle(named);
    if (!known || !(facts.identity == opened.identity))
        return Opened::Moved;
    if (facts.links != 1)
        return Opened::Refused;
    return facts.changed == opened.changed ? Opened::Taken : Opened::Moved;
}

// Whether the file open as `file` is one only the name `path` reaches (no
// link or other reparse point opened itself, no file reached through a
// link: the file's own name is another, as wine follows the links of the
// POSIX system; no file with other names), that lies in `folder` (its
// system's path; empty: anywhere) and none that `refused` names. A file
// this open made (`made`) where it may not be taken is taken back. The
// file checked last at this name (the same log, line after line), which
// had the name alone then, is asked again only for its count of names.
Opened Judge(HANDLE file, const std::wstring& path, const std::wstring& folder,
             const RefusedFile& refused, bool made) {
    OpenFileFacts facts;
    if (!FactsOf(file, &facts))
        return Opened::Refused;
    if (!facts.disk)
        return Opened::Taken;  // a pipe or device holds no text
    if ((facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || facts.links != 1)
        return Opened::Refused;
    FileIdentity identity = facts.identity;
    const bool known = lastChecked.name == path && lastChecked.folder == folder &&
                       lastChecked.identity == identity;
    if (known) {
        identity.path = lastChecked.identity.path;
    } else {
        const std::wstring final = FinalPathOf(file);
        const std::wstring name = final.empty() ? std::wstring() : LastName(final);
        // A path the system cannot tell (wine, for one longer than MAX_PATH)
        // leaves the name as the only check.
        const bool own = name.empty() || SameWideName(name, LastName(path));
        const bool inside = folder.empty() || final.empty() || LiesInFolder(final, folder);
        if (!own || !inside) {
            if (made && !final.empty())
                TakeBackMade(final, identity);
            return Opened::Refused;
        }
        identity.path = Utf8OfWide(final);
    }
    if (refused && refused(identity))
        return Opened::Refused;
    if (!known) {
        const Opened named = NamedAlone(path, facts);
        if (named != Opened::Taken)
            return named;
    }
    lastChecked = CheckedFile{path, folder, identity};
    return Opened::Taken;
}

// Takes back the `written` bytes a write that failed part of the way left
// at the end of the file; the caller holds the append lock, so no other
// line followed. The append handle may not move the end: a second one may.
void TakeBackPartialWrite(const std::wstring& path, HANDLE appended, DWORD written) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(appended, &size) || size.QuadPart < written)
        return;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size.QuadPart - written;
    (void)SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
    CloseHandle(file);
}

// Opens the file `wide` for appending, made when missing and `make`
// (outcome->created); a passing reader that shares no writing holds the
// open back for a moment. INVALID_HANDLE_VALUE, with outcome->openError,
// when it cannot be opened.
HANDLE OpenToAppend(const std::wstring& wide, bool ownFile, bool make, AppendOutcome* outcome) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (ownFile ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = INVALID_HANDLE_VALUE;
    bool linkToNothing = false;
    const auto open = [&](DWORD disposition) {
        file = CreateFileW(wide.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kShareAll,
                           nullptr, disposition, flags, nullptr);
        return file != INVALID_HANDLE_VALUE;
    };
    outcome->created = false;
    (void)RetryPastHolders(wide, [&] {
        if (!ownFile) {
            const bool opened = open(OPEN_ALWAYS);
            outcome->created = opened && GetLastError() != ERROR_ALREADY_EXISTS;
            return opened;
        }
        // An own file is made only where nothing stands at its name: wine
        // shows no link that names no file, and making the file at such a
        // name would make it where the link points.
        if (open(OPEN_EXISTING) || GetLastError() != ERROR_FILE_NOT_FOUND || !make)
            return file != INVALID_HANDLE_VALUE;
        outcome->created = open(CREATE_NEW);
        if (outcome->created || GetLastError() != ERROR_FILE_EXISTS)
            return outcome->created;
        // Made by another meanwhile, or a link to no file (which stays so:
        // no holder to wait for).
        linkToNothing = !open(OPEN_EXISTING) && GetLastError() == ERROR_FILE_NOT_FOUND;
        return file != INVALID_HANDLE_VALUE || linkToNothing;
    });
    if (file == INVALID_HANDLE_VALUE)
        outcome->openError = linkToNothing ? kErrorAccessDenied : GetLastError();
    return file;
}

// Writes `bytes` at the end of the file open as `file` (by the system's
// path `wide`) in one WriteFile, holding the file's append lock: a system
// that finds the end before it writes (wine does) could otherwise put two
// writes of two appenders at the same end, the second over the first.
// The write's error.
uint32_t WriteLocked(HANDLE file, const std::wstring& wide, std::string_view bytes) {
    OVERLAPPED at = AppendLockAt();
    const bool locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != FALSE;
    const DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    uint32_t error = kErrorSuccess;
    if (!WriteFile(file, bytes.data(), size, &written, nullptr))
        error = GetLastError();
    else if (written != size)
        error = kErrorIoDevice;
    if (error != kErrorSuccess && written > 0 && locked)
        TakeBackPartialWrite(wide, file, written);
    if (locked)
        UnlockFileEx(file, 0, 1, 0, &at);
    return error;
}

// Whether the kept file's name, looked up in the folder it was found in,
// still leads to it (its number on the volume: a link at the name has an
// entry of its own, under wine that of the file it leads to, as an open of
// the name finds), and the file has that name alone and is not being
// removed. The lookup asks for the name's entry alone: opening the name,
// as its first append did, costs several times more (under wine most of
// all), and the folder's handle reaches the folder that was checked
// whatever its path leads to now.
bool StillNamed(const KeptAppend& kept) {
    UNICODE_STRING name;
    name.Buffer = const_cast<PWSTR>(kept.name.c_str());
    name.Length = static_cast<USHORT>(kept.name.size() * sizeof(wchar_t));
    name.MaximumLength = name.Length;
    // Room for the entry of the longest name a folder holds.
    union {
        FILE_ID_FULL_DIR_INFORMATION entry;
        unsigned char bytes[sizeof(FILE_ID_FULL_DIR_INFORMATION) + 256 * sizeof(wchar_t)];
    } found;
    IO_STATUS_BLOCK status;
    if (NtQueryDirectoryFile(kept.folder, nullptr, nullptr, nullptr, &status, &found, sizeof found,
                             FileIdFullDirectoryInformation, TRUE, &name, TRUE) != 0 ||
        static_cast<uint64_t>(found.entry.FileId.QuadPart) != kept.identity.file ||
        (found.entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    FILE_STANDARD_INFO standard;
    return GetFileInformationByHandleEx(kept.file, FileStandardInfo, &standard, sizeof standard) !=
               FALSE &&
           standard.NumberOfLinks == 1 && !standard.DeletePending;
}

// Keeps the own file open as `file` (by the system's path `wide`, judged)
// in *kept when it is a file on a disk, with its folder open to look up
// its name, and the name still leads to it there. False when it is not
// kept: a pipe or device, whose reader may go, is opened for each append.
bool Keep(HANDLE file, const std::wstring& wide, KeptAppend* kept) {
    OpenFileFacts facts;
    const size_t separator = wide.find_last_of(L"\\/");
    if (!FactsOf(file, &facts) || !facts.disk || separator == std::wstring::npos ||
        (wide.size() - separator - 1) * sizeof(wchar_t) > USHRT_MAX)
        return false;
    HANDLE folder =
        CreateFileW(wide.substr(0, separator).c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    KeptAppend candidate{wide, file, facts.identity, folder, wide.substr(separator + 1)};
    if (!StillNamed(candidate)) {
        CloseHandle(folder);
        return false;
    }
    *kept = std::move(candidate);
    return true;
}

}  // namespace

AppendOutcome AppendBelow(const char* path, std::string_view bytes, bool ownFile, bool make,
                          const std::wstring& folder, const RefusedFile& refused,
                          KeptAppend* keep) {
    AppendOutcome outcome;
    if (bytes.size() > MAXDWORD) {
        outcome.writeError = kErrorInvalidParameter;
        return outcome;
    }
    // An own file whose name led elsewhere by the time it was judged is
    // opened again.
    const std::wstring wide = SystemPath(path);
    HANDLE file = INVALID_HANDLE_VALUE;
    Opened opened = Opened::Moved;
    while (opened == Opened::Moved) {
        file = OpenToAppend(wide, ownFile, make, &outcome);
        if (file == INVALID_HANDLE_VALUE)
            return outcome;
        opened = ownFile ? Judge(file, wide, folder, refused, outcome.created) : Opened::Taken;
        if (opened != Opened::Taken)
            CloseHandle(file);
    }
    if (opened == Opened::Refused) {
        outcome.openError = kErrorAccessDenied;
        return outcome;
    }
    outcome.writeError = WriteLocked(file, wide, bytes);
    if (keep != nullptr && ownFile && Keep(file, wide, keep))
        return outcome;
    CloseHandle(file);
    return outcome;
}

void CloseKept(const KeptAppend& kept) {
    CloseHandle(kept.file);
    CloseHandle(kept.folder);
}

bool AppendToKept(const KeptAppend& kept, std::string_view bytes, AppendOutcome* outcome) {
    *outcome = AppendOutcome();
    if (bytes.size() > MAXDWORD) {
        outcome->writeError = kErrorInvalidParameter;
        return true;
    }
    if (!StillNamed(kept))
        return false;
    outcome->writeError = WriteLocked(kept.file, kept.path, bytes);
    return true;
}

AppendOutcome AppendToFile(const char* path, std::string_view bytes) {
    return AppendBelow(path, bytes, false, true, std::wstring(), nullptr);
}

AppendOutcome AppendToOwnFile(const char* path, std::string_view bytes,
                              const RefusedFile& refused) {
    return AppendBelow(path, bytes, true, true, std::wstring(), refused);
}

}  // namespace platform
