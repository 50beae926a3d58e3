#include "emulator/host_store.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include "emulator/host_paths.h"
#include "platform/host_files.h"
#include "platform/host_system.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/file_identity.h"
#include "platform/windows/passing_holders.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/file_identity_linux.h"
#include "platform/linux/hand_over_linux.h"
#include "platform/linux/open_or_make.h"
#endif

namespace emulator {

namespace fs = std::filesystem;

namespace {

// What stands in place of the system's reason for a path that names no
// regular file: a folder, a FIFO, a device.
const char kNotRegularFile[] = "not a regular file";
// ...and for what stands at the lock file's name and is no file of its
// own: the count would be written into another file.
const char kSymbolicLink[] = "a symbolic link";
const char kOtherNames[] = "a file with other names (hard links)";
// ...and for a host file marked read-only: it is shown, never changed.
const char kReadOnly[] = "the file is read-only";
// ...and for a lock the run held and lost: its lock file was removed or
// replaced, and another run may hold the lock of the file there now.
const char kLockLost[] = "the lock file was removed or replaced while this run held it";

// The lock file holds the write count and nothing else: 0 bytes while it
// is new (or was shortened), 8 with the count. A file of another size at
// its name is something else (another host file, a user's notes), which
// counting would spoil.
constexpr uint64_t kCountSize = sizeof(uint64_t);

bool holdsACount(uint64_t size) {
    return size == 0 || size == kCountSize;
}

std::string notALockFile(uint64_t size) {
    return "not a lock file (it holds " + std::to_string(size) + " bytes, a lock file 0 or " +
           std::to_string(kCountSize) + ")";
}

// The lock file's name: the host file's, and this.
const char kLockSuffix[] = ".lock";

// One line for the user: the file the system refused, what the store was
// doing and the system's reason.
[[noreturn]] void refuse(const std::string& file, const char* what, const std::string& why) {
    throw platform::HostUnusable(file + ": cannot " + what + " the emulated host file: " + why);
}

[[noreturn]] void cannotLock(const std::string& path, const std::string& why) {
    refuse(path, "lock", why);
}

[[noreturn]] void cannotRead(const std::string& path, const std::string& why) {
    refuse(path, "read", why);
}

// Stops a write whose lock was lost (LockFile::whyLost) before it touches
// the temporary file that another run may be writing now.
void refuseIfLost(const LockFile& lock) {
    const std::string lost = lock.whyLost();
    if (!lost.empty())
        cannotLock(lock.path(), lost);
}

// A host path that names something other than a regular file (a folder, a
// FIFO, a device; links followed) is refused before a lock file is made
// beside it; what cannot be told here is told when the file is read.
void refuseUnlessFileOrNothing(const std::string& path);

// Runs `read`, which reads the host file at `path` and answers why it
// failed ("" when it did not): a file too large for the memory the
// program may take is one line naming it, as any other failure to read.
template <typename Read>
std::string readWithin(const std::string& path, const Read& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        cannotRead(path, "not enough memory");
    }
}

// The temporary file beside `path` that a new version of it is written to.
// Every write runs under the lock, so the name is the writer's alone; a
// file a killed writer left there is replaced by the next write.
std::string temporaryName(const std::string& path) {
    return path + ".tmp";
}

#ifdef _WIN32
// The system's text of a Windows error and its number:
// "Access is denied. (Windows error 5)".
std::string systemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? utf8Text(std::wstring(text, length)) : std::string();
    if (text != nullptr)
        LocalFree(text);
    // The message table's texts end with a line end.
    while (!message.empty() && std::strchr(" \t\r\n", message.back()) != nullptr)
        message.pop_back();
    const std::string number = "Windows error " + std::to_string(code);
    return message.empty() ? number : message + " (" + number + ")";
}

std::string lastSystemError() {
    return systemErrorText(GetLastError());
}

// A file handle, closed on every path.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid())
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

  private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens an existing file or folder (a folder, so that it can be told from
// a file); a FIFO or device opens too and is told by its type.
HANDLE openExisting(const std::string& path, DWORD access) {
    return CreateFileW(wideText(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The facts of the file `path` names, links followed; false when none is
// there.
bool factsAt(const std::string& path, platform::OpenFileFacts* facts) {
    FileHandle file(openExisting(path, FILE_READ_ATTRIBUTES));
    return file.valid() && platform::FactsOf(file.get(), facts) && facts->disk;
}

// The change time of an open file (see platform::OpenFileFacts); 0 when
// the system cannot tell it, and nothing is compared.
int64_t changeTime(HANDLE file) {
    FILE_BASIC_INFO basic;
    return GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)
               ? basic.ChangeTime.QuadPart
               : 0;
}

// Whether an open handle is a regular file: on a disk, and no folder.
bool isRegularFile(HANDLE file, platform::OpenFileFacts* facts) {
    return platform::FactsOf(file, facts) && facts->disk &&
           (facts->attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Why an open handle is no lock file of the store's own, or "": a link or
// junction opened itself, a folder, a device, a file with other names, a
// file that holds something other than the count.
std::string whyNoLockFile(HANDLE file, platform::OpenFileFacts& facts) {
    if (!platform::FactsOf(file, &facts) || !facts.disk)
        return kNotRegularFile;
    if ((facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return kSymbolicLink;
    if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return kNotRegularFile;
    if (facts.links > 1)
        return kOtherNames;
    return holdsACount(facts.size) ? std::string() : notALockFile(facts.size);
}

// Why this user may not change the host file `path` (read it and write
// it), or "": one that is not there yet is made by this run. A passing
// holder that shares nothing says nothing of the user's rights.
std::string whyHostUnchangeable(const std::string& path) {
    const std::wstring widePath = wideText(path);
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::string();
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return kReadOnly;
    FileHandle file(CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid() || GetLastError() != ERROR_ACCESS_DENIED)
        return std::string();
    return lastSystemError();
}

// The write count at the start of an open lock file (0 while it holds
// none), read and written through the handle that holds its lock.
uint64_t readCount(HANDLE file) {
    uint64_t count = 0;
    DWORD got = 0;
    OVERLAPPED at = {};
    if (!ReadFile(file, &count, sizeof count, &got, &at) || got != sizeof count)
        return 0;
    return count;
}

bool writeCount(HANDLE file, uint64_t count) {
    DWORD written = 0;
    OVERLAPPED at = {};
    return WriteFile(file, &count, sizeof count, &written, &at) && written == sizeof count;
}
#else
std::string lastSystemError() {
    return std::strerror(errno);
}

// The lock of a lock file: its first byte, as a lock of the open file
// (so that two hosts in one process take turns as two processes do) that
// is also a record lock, the kind the Windows build takes under wine
// (LockFileEx on the same byte): the two builds take turns too.
bool lockByte(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    while (::fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Why this user may not change the host file `path` (read it and write
// it; one marked read-only nobody changes, root neither), or "": one that
// is not there yet is made by this run.
std::string whyHostUnchangeable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : lastSystemError();
    if ((st.st_mode & 0222) == 0)
        return kReadOnly;
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0)
        return std::string();
    return lastSystemError();
}

// Whether the file open as `st` may be a lock file of the store's own: a
// regular file of one name that holds a count or nothing.
bool isLockFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 &&
           holdsACount(static_cast<uint64_t>(st.st_size));
}

// Why it is not: a FIFO, a folder or a device, a file with other names, a
// file that holds something other than the count.
std::string whyNoLockFile(const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    return st.st_nlink > 1 ? kOtherNames : notALockFile(static_cast<uint64_t>(st.st_size));
}

// Whether `path` itself (a link at its name not followed) is the file
// `file`; its status in *st.
bool namesItself(const std::string& path, const platform::FileIdentity& file, struct stat* st) {
    return ::lstat(path.c_str(), st) == 0 && platform::IdentityOfStat(*st) == file;
}

// Makes the lock file `path` of the host file `hostFile` (or opens the one
// another run made meanwhile) for reading and writing. A new one is handed
// over through its descriptor, never its name (the folder's owner could put
// a link there meanwhile): it takes the host file's permissions, its owner
// keeping reading and writing, so that whoever may change the host file
// may lock it, and the host file's group where the system lets this
// process give it; a run of root gives it to the host file's owner too.
// Without a host file, it keeps what the process's mask leaves.
int makeLockFile(const std::string& path, const std::string& hostFile, int flags) {
    struct stat host {};
    const bool hostThere = ::stat(hostFile.c_str(), &host) == 0;
    const mode_t mode = hostThere ? (host.st_mode & 0666) | 0600 : 0666;
    bool made = false;
    const int fd = platform::OpenOrMake(path.c_str(), O_RDWR | flags, mode, &made);
    if (made && hostThere) {
        const bool others = ::geteuid() == 0 && host.st_uid != 0;
        platform::HandOverOpened(
            fd, platform::HandOver{static_cast<uint32_t>(host.st_mode),
                                   others ? std::optional<uint32_t>(host.st_uid) : std::nullopt,
                                   static_cast<uint32_t>(host.st_gid)});
    }
    return fd;
}

// What the user reads when the owner of the host file may not write the
// lock file because another user's run made it (as a build that made it
// for any run did): whose it is.
std::string lockedOutNote(const std::string& path, const std::string& hostFile) {
    struct stat lock {};
    struct stat host {};
    if (::lstat(path.c_str(), &lock) != 0 || ::stat(hostFile.c_str(), &host) != 0 ||
        host.st_uid != ::geteuid() || lock.st_uid == ::geteuid())
        return std::string();
    return " (the lock file belongs to user " + std::to_string(lock.st_uid) + ")";
}

// The write counts this process has mapped, each on a page of its own.
// Another process can shorten a lock file while it is mapped here (": >
// host.json.lock"): its page then has no file behind it, and reading the
// count raises SIGBUS. The handler puts a page of zeros in its place, so
// that the read goes on (and sees 0), and marks the count lost; the lock
// file is mapped again with the next lock. A fault anywhere else goes to
// the handler that was there before.
class MappedCounts {
  public:
    // Registers a mapped count; its slot, or -1 when every slot is taken
    // (the count then stays unmapped).
    static int enter(void* page) {
        static std::once_flag installed;
        std::call_once(installed, install);
        for (int slot = 0; slot < kSlots; ++slot) {
            void* empty = nullptr;
            if (pages_[slot].compare_exchange_strong(empty, page)) {
                lost_[slot].store(false);
                return slot;
            }
        }
        return -1;
    }
    static void leave(int slot) { pages_[slot].store(nullptr); }
    static bool lost(int slot) { return lost_[slot].load(std::memory_order_acquire); }

  private:
    static constexpr int kSlots = 64;

    static void install() {
        pageSize_ = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        (void)::sigaction(SIGBUS, &action, &previous_);
    }

    static void onBusError(int signal, siginfo_t* info, void* context) {
        const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
        for (int slot = 0; slot < kSlots; ++slot) {
            const auto page = reinterpret_cast<uintptr_t>(pages_[slot].load());
            if (page == 0 || address < page || address - page >= pageSize_)
                continue;
            void* zeros = ::mmap(reinterpret_cast<void*>(page), pageSize_, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros != MAP_FAILED) {
                lost_[slot].store(true, std::memory_order_release);
                return;
            }
            break;
        }
        passOn(signal, info, context);
    }

    // The fault is not a shortened lock file's: the handler before ours
    // takes it, or the system's default action when there was none (the
    // faulting access runs again and meets it).
    static void passOn(int signal, siginfo_t* info, void* context) {
        if ((previous_.sa_flags & SA_SIGINFO) != 0 && previous_.sa_sigaction != nullptr) {
            previous_.sa_sigaction(signal, info, context);
        } else if (previous_.sa_handler != SIG_DFL && previous_.sa_handler != SIG_IGN) {
            previous_.sa_handler(signal);
        } else {
            struct sigaction fallback {};
            fallback.sa_handler = SIG_DFL;
            sigemptyset(&fallback.sa_mask);
            (void)::sigaction(signal, &fallback, nullptr);
        }
    }

    static inline std::atomic<void*> pages_[kSlots] = {};
    static inline std::atomic<bool> lost_[kSlots] = {};
    static inline uintptr_t pageSize_ = 4096;
    static inline struct sigaction previous_ {};
};

// Maps the write count a lock file holds; a new one grows to hold it. Null
// when it cannot. One opened for reading only is mapped for reading only,
// and only when it holds a count.
uint64_t* mapCount(int fd, const struct stat& st, bool writable, int* slot) {
    const bool short_ = st.st_size < static_cast<off_t>(sizeof(uint64_t));
    if (short_ && (!writable || ::ftruncate(fd, sizeof(uint64_t)) != 0))
        return nullptr;
    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void* mapped = ::mmap(nullptr, sizeof(uint64_t), protection, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    *slot = MappedCounts::enter(mapped);
    if (*slot < 0) {
        ::munmap(mapped, sizeof(uint64_t));
        return nullptr;
    }
    return static_cast<uint64_t*>(mapped);
}
#endif

}  // namespace

#ifdef _WIN32
std::string hostFileTarget(const std::string& path) {
    // The system follows the links to the file, and names the file it
    // found. A path that names nothing yet is read (or made) as it is.
    FileHandle file(openExisting(path, 0));
    const std::wstring target = file.valid() ? platform::FinalPathOf(file.get()) : std::wstring();
    return target.empty() ? path : utf8Text(target);
}
#else
std::string hostFileTarget(const std::string& path) {
    // As many links as the system itself follows in one path.
    constexpr int kMaxLinks = 40;
    fs::path current = pathOf(path);
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return textOf(current);
        // A link that leads to no regular file (/dev/stdout to a pipe,
        // whose link names no path) is refused as the file itself would be.
        if (links == 0)
            refuseUnlessFileOrNothing(path);
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            return textOf(current);  // reading the file tells why
        const fs::path next = target.is_absolute() ? target : current.parent_path() / target;
        // The folders on the way are resolved as the system resolves them
        // (a ".." after a linked folder included); the last name may be a
        // link again, or name no file yet.
        const fs::path resolved = fs::weakly_canonical(next, error);
        // Folders the system cannot resolve are left as spelled: reading
        // the file tells why.
        current = error ? next : resolved;
    }
    cannotRead(path, std::strerror(ELOOP));
}
#endif

namespace {

// A path spelling a folder rather than a file: its last name is empty
// (a trailing separator), "." or "..".
bool namesAFolder(const fs::path& path) {
    const fs::path name = path.filename();
    return name.empty() || name == "." || name == "..";
}

}  // namespace

void refuseFolderName(const std::string& path) {
    if (namesAFolder(pathOf(path)))
        cannotRead(path, kNotRegularFile);
}

namespace {

#ifdef _WIN32
// The prefix of the system's device namespace, where Windows puts a
// device's name (NUL, CON, COM1, CONOUT$, and "nul.json" or "nul." in any
// folder) when it makes a path absolute: such a path names no file.
const char kDevicePrefix[] = "\\\\.\\";

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Whether `text`, after `at` characters, is a drive's path ("C:\...").
bool drivePathAt(const std::string& text, size_t at) {
    return text.size() > at + 2 && std::isalpha(static_cast<unsigned char>(text[at])) != 0 &&
           text[at + 1] == ':' && (text[at + 2] == '\\' || text[at + 2] == '/');
}
#endif

// A path as the file calls take it, made absolute. On Windows a path may
// come with the long-path prefix ("\\?\", "\\?\UNC\") or the device
// prefix before a drive's path ("\\.\C:\"), which the library's path does
// not know: it goes (the store's calls take long paths without it, the
// program being long-path aware).
fs::path absolutePath(const std::string& spelled, std::error_code& error) {
#ifdef _WIN32
    const std::string unc = "\\\\?\\UNC\\";
    const std::string local = "\\\\?\\";
    if (startsWith(spelled, unc))
        return fs::absolute(pathOf("\\\\" + spelled.substr(unc.size())), error);
    const std::string device = kDevicePrefix;  // as long as `local`
    if (startsWith(spelled, local) ||
        (startsWith(spelled, device) && drivePathAt(spelled, device.size())))
        return fs::absolute(pathOf(spelled.substr(local.size())), error);
#endif
    return fs::absolute(pathOf(spelled), error);
}

// The host path as spelled, made absolute; one spelling a folder (or on
// Windows a device) is no host file, and is refused before anything is
// made there.
fs::path absoluteHostPath(const std::string& spelled) {
    std::error_code error;
    const fs::path path = absolutePath(spelled, error);
    if (error)  // the current folder is gone, say
        cannotRead(spelled, error.message());
#ifdef _WIN32
    if (startsWith(textOf(path), kDevicePrefix))
        cannotRead(spelled, kNotRegularFile);
#endif
    refuseFolderName(textOf(path));
    return path;
}

}  // namespace

#ifdef _WIN32
// The path of the file named `name` in the folder `folder` (absolute) for
// the system: the folder's links and junctions followed by opening it.
// Windows itself shortens a path by its text (GetFullPathNameW, which
// fs::absolute calls) before it follows any link.
fs::path inResolvedFolder(const fs::path& folder, const fs::path& name) {
    FileHandle opened(openExisting(textOf(folder), 0));
    std::wstring resolved = opened.valid() ? platform::FinalPathOf(opened.get()) : std::wstring();
    if (resolved.empty())
        return folder / name;
    if (resolved.back() != L'\\')
        resolved += L'\\';
    return fs::path(resolved + name.native());
}
#else
// The path of the file named `name` in the folder `folder` (absolute) for
// the system: the folder resolved by the system, links before the ".."
// that follow them.
fs::path inResolvedFolder(const fs::path& folder, const fs::path& name) {
    char* resolved = ::realpath(textOf(folder).c_str(), nullptr);
    if (resolved == nullptr)
        return folder / name;  // reading the file tells why
    std::string path(resolved);
    std::free(resolved);
    if (path.back() != '/')
        path += '/';
    return pathOf(path) / name;
}
#endif

std::string hostFilePath(const std::string& spelled) {
    const fs::path path = absoluteHostPath(spelled);
    // The folder is made when missing, then resolved.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    return textOf(inResolvedFolder(path.parent_path(), path.filename()));
}

LockFile::~LockFile() {
    close();
}

void LockFile::open(const std::string& hostFile) {
    path_ = hostFile + kLockSuffix;
#ifndef _WIN32
    std::string ignored;
    (void)reopen(&ignored);
#endif
}

#ifdef _WIN32
bool LockFile::reopen(std::string* why) {
    close();
    // The lock file is the store's own: a link or junction at its name is
    // opened itself, not followed, and refused, as is a file with other
    // names. A passing reader that shares no writing holds the open back
    // for a moment. A user who may not write the lock file may still read
    // the host file under its shared lock, and change nothing; one who may
    // neither write nor read it reads the host file without a lock.
    const std::wstring widePath = wideText(path_);
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    DWORD disposition = OPEN_EXISTING;
    HANDLE opened = INVALID_HANDLE_VALUE;
    const auto attempt = [&] {
        opened = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                             disposition, kFlags, nullptr);
        shared_ = false;
        if (opened != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED)
            return opened != INVALID_HANDLE_VALUE;
        whyShared_ = lastSystemError();
        opened = CreateFileW(widePath.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             kFlags, nullptr);
        shared_ = opened != INVALID_HANDLE_VALUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return shared_;
    };
    (void)platform::RetryPastHolders(widePath, attempt);
    // None there: only a run that may change the host file makes one.
    if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        whyShared_ = whyHostUnchangeable(hostFile());
        shared_ = !whyShared_.empty();
        if (shared_)
            return true;
        disposition = OPEN_ALWAYS;
        (void)platform::RetryPastHolders(widePath, attempt);
    }
    // A file this user may neither write nor read; a folder there is no
    // lock file.
    if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        whyShared_ = lastSystemError();
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        shared_ =
            attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        if (shared_)
            return true;
        SetLastError(ERROR_ACCESS_DENIED);
    }
    FileHandle file(opened);
    if (!file.valid()) {
        *why = lastSystemError();
        return false;
    }
    platform::OpenFileFacts facts;
    *why = whyNoLockFile(file.get(), facts);
    if (!why->empty())
        return false;
    identity_ = facts.identity;
    handle_ = reinterpret_cast<std::intptr_t>(file.release());
    return true;
}

void LockFile::lock() {
    while (true) {
        std::string why;
        if (!reopen(&why))
            cannotLock(path_, why);
        if (handle_ == -1) {
            locked_ = true;  // no lock file to take: the host file is read unlocked
            return;
        }
        HANDLE file = reinterpret_cast<HANDLE>(handle_);
        OVERLAPPED at = {};
        if (!LockFileEx(file, shared_ ? 0 : LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
            why = lastSystemError();
            close();
            cannotLock(path_, why);
        }
        // A lock file removed or replaced between the open and the lock
        // locks nobody out: the one there now is taken. Looked at last, the
        // file must have its name alone: one linked in at the name and
        // unlinked there again before its names were counted showed one
        // name while it kept another elsewhere, and its count would be
        // written. The name is opened and the names counted in two steps:
        // the file must not have changed from before the first to after
        // the second (a link made or removed moves its change time).
        const int64_t held = changeTime(file);
        platform::OpenFileFacts named;
        if (factsAt(path_, &named) && named.identity == identity_ &&
            (held == 0 || named.changed == held)) {
            if (named.links != 1) {
                close();
                cannotLock(path_, kOtherNames);
            }
            locked_ = true;
            heldCount_ = readCount(file);
            return;
        }
        close();
    }
}

void LockFile::unlock() {
    if (handle_ != -1) {
        OVERLAPPED at = {};
        UnlockFileEx(reinterpret_cast<HANDLE>(handle_), 0, 1, 0, &at);
    }
    close();
}

void LockFile::close() {
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    locked_ = false;
}

bool LockFile::counting() const {
    return locked_ && handle_ != -1;
}

uint64_t LockFile::writes() const {
    return counting() ? heldCount_ : 0;
}

void LockFile::countWrite() {
    if (counting() && !shared_ && writeCount(reinterpret_cast<HANDLE>(handle_), heldCount_ + 1))
        ++heldCount_;
}

std::string LockFile::whyLost() const {
    const bool held = counting() && platform::NamesFile(path_.c_str(), identity_);
    return held ? std::string() : kLockLost;
}

void LockFile::follow() {}
#else
void LockFile::lock() {
    while (true) {
        std::string why;
        if (handle_ < 0 && !reopen(&why))
            cannotLock(path_, why);
        if (handle_ < 0) {
            locked_ = true;  // no lock file to take: the host file is read unlocked
            return;
        }
        if (!lockByte(static_cast<int>(handle_), shared_ ? F_RDLCK : F_WRLCK)) {
            why = lastSystemError();
            close();
            cannotLock(path_, why);
        }
        // What the path names now, under the lock: a file grown past the
        // count meanwhile (a user's notes) is no lock file any more.
        struct stat st;
        const bool named = namesItself(path_, identity_, &st);
        if (named && !isLockFile(st)) {
            why = whyNoLockFile(st);
            close();
            cannotLock(path_, why);
        }
        // A mapped count needs the file's first 8 bytes.
        if (named &&
            (count_ == nullptr || (counting() && st.st_size == static_cast<off_t>(kCountSize)))) {
            locked_ = true;
            return;
        }
        // The path names another file now, or none, or the file was
        // shortened under the mapped count: that file is opened again. The
        // processes still following the old file's count are told to look.
        if (!named)
            countWrite();
        close();
    }
}

void LockFile::follow() {
    struct stat st;
    if (!locked_ && handle_ >= 0 &&
        (!namesItself(path_, identity_, &st) || (count_ != nullptr && !counting()))) {
        std::string ignored;
        (void)reopen(&ignored);
    }
}

void LockFile::unlock() {
    if (handle_ >= 0)
        (void)lockByte(static_cast<int>(handle_), F_UNLCK);
    locked_ = false;
}

bool LockFile::reopen(std::string* why) {
    close();
    // The lock file is the store's own: never opened through a link (its
    // count would grow and count up whatever the link names, and a dangling
    // one would make that file), nor a file that has other names. Not
    // waiting for a FIFO's other end: a FIFO is refused below.
    constexpr int kOwnFile = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;
    int fd = ::open(path_.c_str(), O_RDWR | kOwnFile);
    shared_ = false;
    // None there: only a run that may change the host file makes one.
    if (fd < 0 && errno == ENOENT) {
        whyShared_ = whyHostUnchangeable(hostFile());
        shared_ = !whyShared_.empty();
        if (shared_)
            return true;
        fd = makeLockFile(path_, hostFile(), kOwnFile);
    }
    // A user who may not write it may still read the host file under its
    // shared lock, and change nothing; one who may not read it either (or
    // make it) reads the host file without a lock.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        whyShared_ = lastSystemError() + lockedOutNote(path_, hostFile());
        shared_ = true;
        fd = ::open(path_.c_str(), O_RDONLY | kOwnFile);
        if (fd < 0 && (errno == EACCES || errno == ENOENT))
            return true;
    }
    if (fd < 0) {
        struct stat st;
        const bool link = errno == ELOOP && ::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        *why = link ? kSymbolicLink : lastSystemError();
        return false;
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !isLockFile(st)) {
        *why = known ? whyNoLockFile(st) : lastSystemError();
        ::close(fd);
        return false;
    }
    // Looked at last, the name must still lead to the file, of that name
    // alone: a file linked in at the name and unlinked there again between
    // the open and the look above showed one name while it kept another
    // elsewhere, and its count would be written. A name that leads to
    // another file now, or to none, was removed or replaced: it is opened
    // again.
    struct stat named;
    if (!namesItself(path_, platform::IdentityOfStat(st), &named)) {
        ::close(fd);
        return reopen(why);
    }
    if (!isLockFile(named)) {
        *why = whyNoLockFile(named);
        ::close(fd);
        return false;
    }
    handle_ = fd;
    identity_ = platform::IdentityOfStat(st);
    count_ = mapCount(fd, st, !shared_, &countSlot_);
    return true;
}

void LockFile::close() {
    if (count_ != nullptr) {
        MappedCounts::leave(countSlot_);
        ::munmap(count_, sizeof *count_);
    }
    count_ = nullptr;
    countSlot_ = -1;
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
    locked_ = false;
}

bool LockFile::counting() const {
    return count_ != nullptr && !MappedCounts::lost(countSlot_);
}

uint64_t LockFile::writes() const {
    return counting() ? __atomic_load_n(count_, __ATOMIC_ACQUIRE) : 0;
}

void LockFile::countWrite() {
    if (counting() && !shared_)
        __atomic_add_fetch(count_, 1, __ATOMIC_RELEASE);
}

std::string LockFile::whyLost() const {
    struct stat st;
    const bool held = locked_ && handle_ >= 0 && namesItself(path_, identity_, &st);
    return held ? std::string() : kLockLost;
}
#endif

platform::FileIdentity LockFile::identity() const {
    return identity_;
}

std::string LockFile::hostFile() const {
    return path_.substr(0, path_.size() - (sizeof kLockSuffix - 1));
}

HostFileLock::HostFileLock(LockFile& file) : file_(file) {
    file_.lock();
}

HostFileLock::~HostFileLock() {
    file_.unlock();
}

bool FileStamp::operator==(const FileStamp& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified == o.modified && changed == o.changed && mode == o.mode && owner == o.owner &&
           group == o.group;
}

namespace {

#ifdef _WIN32
FileStamp stampOf(uint64_t size, const FILETIME& lastWrite) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = size;
    const uint64_t ticks = (uint64_t{lastWrite.dwHighDateTime} << 32) | lastWrite.dwLowDateTime;
    stamp.modified = static_cast<int64_t>(ticks) * 100;
    return stamp;
}

// The size and write time of the file at `path`, asked without opening it
// (an open costs much more on Windows): no number.
FileStamp stampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wideText(path).c_str(), GetFileExInfoStandard, &data))
        return FileStamp{};
    return stampOf((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, data.ftLastWriteTime);
}

FileStamp stampOf(const platform::OpenFileFacts& facts) {
    FileStamp stamp = stampOf(facts.size, facts.lastWrite);
    stamp.inode = facts.identity.file;
    return stamp;
}

// The stamp of the file at `path` with its number, which a version written
// since has whatever its size and write time: the file is opened.
FileStamp numberedStampOf(const std::string& path) {
    FileHandle file(openExisting(path, FILE_READ_ATTRIBUTES));
    platform::OpenFileFacts facts;
    if (!file.valid() || !platform::FactsOf(file.get(), &facts) || !facts.disk)
        return FileStamp{};
    return stampOf(facts);
}

// The most one read or write call is asked for.
constexpr DWORD kMaxChunk = 1u << 20;

// Reads a regular file of `size` bytes from its start into `text`; "" or
// the reason it failed. Room for the size is asked for first, so that a
// file larger than the memory the program may take fails at once.
std::string readAll(HANDLE file, uint64_t size, std::string* text) {
    text->reserve(static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX)));
    char chunk[65536];
    while (true) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr))
            return lastSystemError();
        if (got == 0)
            return std::string();
        text->append(chunk, got);
    }
}

bool writeAll(HANDLE file, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, kMaxChunk));
        DWORD written = 0;
        if (!WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// Takes back the temporary file this writer wrote, `written`, unless
// another has taken its name meanwhile (a run that holds the lock file made
// after this one's was removed).
void removeTemporary(const std::string& temporary, const platform::FileIdentity& written) {
    if (platform::NamesFile(temporary.c_str(), written))
        DeleteFileW(wideText(temporary).c_str());
}

// Removes what stands at the temporary file's name `temporary` (a file a
// killed writer left): that name alone, never a file it leads to. Windows
// opens a link at the name itself; wine follows a link of the POSIX system
// and would remove (or write) the file it names: a name that leads to
// another file's name is left as it is, and the change refused. False,
// with the system's reason, when nothing could be removed (a folder is
// never removed).
bool removeLeftTemporary(const std::string& temporary) {
    FileHandle left(CreateFileW(
        wideText(temporary).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!left.valid())
        return GetLastError() == ERROR_FILE_NOT_FOUND;  // gone meanwhile
    platform::OpenFileFacts facts;
    if (!platform::FactsOf(left.get(), &facts))
        return false;
    if ((facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);  // a folder is no file left there
        return false;
    }
    const fs::path name = pathOf(temporary);
    FileHandle folder(openExisting(textOf(name.parent_path()), FILE_READ_ATTRIBUTES));
    const std::wstring folderPath = folder.valid() ? platform::FinalPathOf(folder.get()) : L"";
    const bool itself = (facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                        samePath(utf8Text(platform::FinalPathOf(left.get())),
                                 textOf(pathOf(utf8Text(folderPath)) / name.filename()));
    if (!itself)
        refuse(temporary, "write", kSymbolicLink);
    FILE_DISPOSITION_INFO gone = {TRUE};
    return SetFileInformationByHandle(left.get(), FileDispositionInfo, &gone, sizeof gone) != FALSE;
}

// Writes `text` to the temporary file and renames it over `path` (see
// HostFileCopy::write) while `lock` is still held; answers the identity of
// the new version.
platform::FileIdentity writeNewVersion(const std::string& path, const std::string& text,
                                       const LockFile& lock) {
    const std::string temporary = temporaryName(path);
    const std::wstring wideTemporary = wideText(temporary);
    // A file a killed writer left there is removed and the file made
    // afresh, unless this run's lock was lost meanwhile (the file may be
    // the one the run that holds the lock now is writing): removed, never
    // written through, so that a link or a second name of another file
    // left at the name leaves that file as it was. A passing reader may
    // still hold it.
    const auto create = [&] {
        return CreateFileW(wideTemporary.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE created = INVALID_HANDLE_VALUE;
    (void)platform::RetryPastHolders(wideTemporary, [&] {
        created = create();
        if (created == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
            refuseIfLost(lock);
            if (removeLeftTemporary(temporary))
                created = create();
        }
        return created != INVALID_HANDLE_VALUE;
    });
    FileHandle file(created);
    if (!file.valid())
        refuse(temporary, "write", lastSystemError());
    const bool written = writeAll(file.get(), text);
    const std::string why = written ? std::string() : lastSystemError();
    platform::OpenFileFacts facts;
    (void)platform::FactsOf(file.get(), &facts);
    CloseHandle(file.release());
    if (!written) {
        removeTemporary(temporary, facts.identity);
        refuse(temporary, "write", why);
    }
    const std::string lost = lock.whyLost();
    if (!lost.empty()) {
        removeTemporary(temporary, facts.identity);
        cannotLock(lock.path(), lost);
    }
    // A passing reader of the file (or of the new version, just written)
    // holds the rename back for a moment.
    const std::wstring widePath = wideText(path);
    const bool replaced = platform::RetryPastHolders(widePath, [&] {
        return MoveFileExW(wideTemporary.c_str(), widePath.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
    if (!replaced) {
        const std::string failure = lastSystemError();
        removeTemporary(temporary, facts.identity);
        refuse(path, "replace", failure);
    }
    return facts.identity;
}
// Why a host file may not be changed, or "": one marked read-only is never
// replaced (the system would refuse the rename on some machines and not on
// others).
std::string whyNotWritable(const std::string& path, const FileStamp&) {
    const DWORD attributes = GetFileAttributesW(wideText(path).c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return readOnly ? kReadOnly : std::string();
}

void refuseUnlessFileOrNothing(const std::string& path) {
    FileHandle file(openExisting(path, FILE_READ_ATTRIBUTES));
    platform::OpenFileFacts facts;
    if (file.valid() && !isRegularFile(file.get(), &facts))
        cannotRead(path, kNotRegularFile);
}
#else
void refuseUnlessFileOrNothing(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        cannotRead(path, kNotRegularFile);
}

FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modified = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    stamp.mode = static_cast<uint32_t>(st.st_mode & 07777);
    stamp.owner = static_cast<uint32_t>(st.st_uid);
    stamp.group = static_cast<uint32_t>(st.st_gid);
    return stamp;
}

FileStamp stampOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? stampOf(st) : FileStamp{};
}

FileStamp stampOfOpenFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? stampOf(st) : FileStamp{};
}

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The process's file-mode creation mask, which the system takes from the
// mode a new file asks for.
mode_t creationMask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Makes the temporary file afresh, with `mode`: whatever a killed writer
// left at its name goes first, so no FIFO or link left there can take the
// text, unless `lock` was lost meanwhile (the file may be the one the run
// that holds the lock now is writing).
int createTemporary(const std::string& temporary, mode_t mode, const LockFile& lock) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST)
        refuseIfLost(lock);
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        fd = ::open(temporary.c_str(), flags, mode);
    if (fd < 0)
        refuse(temporary, "write", lastSystemError());
    return fd;
}

// Why a host file may not be changed, or "": one marked read-only (no
// write permission for anyone: root could write it all the same), or one
// this process may not write, is never replaced, as a rename would change
// it all the same, and make it this user's.
std::string whyNotWritable(const std::string& path, const FileStamp& replaced) {
    if (!replaced.exists)
        return std::string();
    if ((replaced.mode & 0222) == 0)
        return kReadOnly;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return lastSystemError();
    return std::string();
}

// Gives the new version the owner and group of the one it replaces, where
// the system lets this process do so (root may give any; another user
// only a group of its own): a change made by root leaves a user's host
// file that user's.
void keepOwnerAndGroup(int fd, const FileStamp& replaced) {
    const auto owner = static_cast<uid_t>(replaced.owner);
    const auto group = static_cast<gid_t>(replaced.group);
    if (owner == ::geteuid() && group == ::getegid())
        return;
    if (::fchown(fd, owner, group) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), group);
}

// Takes back the temporary file this writer made, open as `fd`, unless
// another has taken its name meanwhile (a run that holds the lock file made
// after this one's was removed).
void removeTemporary(const std::string& temporary, int fd) {
    struct stat written {};
    struct stat named {};
    if (::fstat(fd, &written) == 0 && ::lstat(temporary.c_str(), &named) == 0 &&
        platform::IdentityOfStat(named) == platform::IdentityOfStat(written))
        (void)::unlink(temporary.c_str());
}

// Writes `text` to the temporary file and renames it over `path` (see
// HostFileCopy::write) while `lock` is still held; answers the descriptor
// that wrote the new version, still open. The new version keeps the
// permissions, owner and group of the one it replaces (`replaced`, the
// latest as the caller holds it): a host file its owner made private stays
// private, whatever the mask, and stays its owner's.
int writeNewVersion(const std::string& path, const std::string& text, const FileStamp& replaced,
                    const LockFile& lock) {
    const mode_t mode = replaced.exists ? static_cast<mode_t>(replaced.mode) : 0666;
    const std::string temporary = temporaryName(path);
    const int fd = createTemporary(temporary, mode, lock);
    const auto fail = [&](const std::string& file, const char* what, const std::string& why) {
        removeTemporary(temporary, fd);
        ::close(fd);
        refuse(file, what, why);
    };
    if (replaced.exists)
        keepOwnerAndGroup(fd, replaced);
    // The mask (or a bit beyond the permissions, which a change of owner
    // also clears) changed what the file was made with.
    const bool maskCut = (mode & (creationMask() | ~mode_t{0777})) != 0;
    if (replaced.exists && maskCut && ::fchmod(fd, mode) != 0)
        fail(temporary, "write", lastSystemError());
    if (!writeAll(fd, text))
        fail(temporary, "write", lastSystemError());
    const std::string lost = lock.whyLost();
    if (!lost.empty())
        fail(lock.path(), "lock", lost);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        fail(path, "replace", lastSystemError());
    return fd;
}

// Reads a regular file's text through its open descriptor; "" or the
// reason it failed.
std::string readRegularFile(int fd, struct stat* st, std::string* text) {
    if (::fstat(fd, st) != 0)
        return lastSystemError();
    if (!S_ISREG(st->st_mode))
        return kNotRegularFile;
    // Room for the size first: a file larger than the memory the program
    // may take fails at once.
    text->reserve(static_cast<size_t>(st->st_size));
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            return std::string();
        if (n < 0 && errno != EINTR)
            return lastSystemError();
        if (n > 0)
            text->append(chunk, static_cast<size_t>(n));
    }
}
#endif

}  // namespace

HostFileCopy::~HostFileCopy() {
    unpin();
}

void HostFileCopy::unpin() {
#ifndef _WIN32
    if (pinned_ >= 0)
        ::close(static_cast<int>(pinned_));
    pinned_ = -1;
#endif
}

#ifdef _WIN32
bool HostFileCopy::read(const std::string& path) {
    // Opened so that another run can replace the file meanwhile; a file
    // being replaced just now is opened again.
    HANDLE opened = INVALID_HANDLE_VALUE;
    (void)platform::RetryPastHolders(wideText(path), [&] {
        opened = openExisting(path, GENERIC_READ);
        return opened != INVALID_HANDLE_VALUE;
    });
    FileHandle file(opened);
    if (!file.valid()) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return false;
        cannotRead(path, lastSystemError());
    }
    platform::OpenFileFacts facts;
    if (!isRegularFile(file.get(), &facts))
        cannotRead(path, kNotRegularFile);
    std::string text;
    const std::string why =
        readWithin(path, [&] { return readAll(file.get(), facts.size, &text); });
    if (!why.empty())
        cannotRead(path, why);
    // Windows cannot rename over a file held open: the stamp alone, and
    // the write count when the version was read under the lock.
    stamp_ = stampOf(facts);
    writesSeen_ = lockFile_.writes();
    writesKnown_ = lockFile_.counting();
    text_ = std::move(text);
    stale_ = false;
    return true;
}
#else
bool HostFileCopy::read(const std::string& path) {
    // Stamped and read through one descriptor, which then keeps the
    // version open. A FIFO opens without waiting for a writer, and is
    // refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        cannotRead(path, lastSystemError());
    }
    struct stat st;
    std::string text;
    const std::string why = readWithin(path, [&] { return readRegularFile(fd, &st, &text); });
    if (!why.empty()) {
        ::close(fd);
        cannotRead(path, why);
    }
    pin(fd, stampOf(st));
    text_ = std::move(text);
    stale_ = false;
    return true;
}
#endif

void HostFileCopy::write(const std::string& path, std::string text) {
    // Until the new version is there, the copy does not vouch for the file.
    stale_ = true;
    const std::string why = whyNotWritable(path, stamp_);
    if (!why.empty())
        refuse(path, "change", why);
    if (lockFile_.shared())
        cannotLock(lockFile_.path(), lockFile_.whyShared());
#ifdef _WIN32
    const platform::FileIdentity written = writeNewVersion(path, text, lockFile_);
    // Windows cannot rename over a file held open: the stamp alone.
    stamp_ = stampOf(path);
    stamp_.inode = written.file;
#else
    // The descriptor that wrote the new version keeps it open.
    const int fd = writeNewVersion(path, text, stamp_, lockFile_);
    pin(fd, stampOfOpenFile(fd));
#endif
    stale_ = false;
    text_ = std::move(text);
    // Under the lock this copy was the latest version, and now is again.
    lockFile_.countWrite();
    writesSeen_ = lockFile_.writes();
    writesKnown_ = lockFile_.counting();
}

platform::FileIdentity HostFileCopy::held() const {
    return platform::FileIdentity{stamp_.device, stamp_.inode, {}};
}

bool HostFileCopy::writable(const std::string& path) const {
    return !lockFile_.shared() && whyNotWritable(path, stamp_).empty();
}

void HostFileCopy::countWrites(const std::string& path) {
    refuseUnlessFileOrNothing(path);
    lockFile_.open(path);
    writesSeen_ = lockFile_.writes();
    stamped_ = std::chrono::steady_clock::now();
}

#ifdef _WIN32
bool HostFileCopy::current(const std::string& path) const {
    // A write counted since the version was read or written under the lock
    // tells at once; the file's number tells a version of the same size
    // written within one step of the file system's clock.
    const bool counted = writesKnown_ && lockFile_.counting() && lockFile_.writes() != writesSeen_;
    return !stale_ && !counted && numberedStampOf(path) == stamp_;
}

bool HostFileCopy::latest(const std::string& path) const {
    // A number may come back with a later version (FAT gives the number of
    // a name's place in its folder; the system may give a freed number
    // again): only the count says that no run wrote since.
    return writesKnown_ && lockFile_.counting() && current(path);
}

bool HostFileCopy::followed(const std::string& path) {
    // The size and write time on each call (no open); the number too once
    // kStampInterval has passed.
    const auto now = std::chrono::steady_clock::now();
    if (now - stamped_ >= kStampInterval) {
        stamped_ = now;
        return current(path);
    }
    FileStamp seen = stampOf(path);
    seen.inode = stamp_.inode;
    return !stale_ && seen == stamp_;
}
#else
bool HostFileCopy::current(const std::string& path) const {
    return !stale_ && stampOf(path) == stamp_;
}

bool HostFileCopy::latest(const std::string& path) const {
    // Every version read or written is held open: its identity is no
    // other's.
    return current(path);
}

bool HostFileCopy::followed(const std::string& path) {
    const auto now = std::chrono::steady_clock::now();
    // The count is read before the stamp: a write counted after it is
    // seen by the next call.
    uint64_t writes = lockFile_.writes();
    if (!stale_ && lockFile_.counting() && writes == writesSeen_ && now - stamped_ < kStampInterval)
        return true;
    // Whatever happened to the lock file meanwhile, its count is followed
    // again from here; the stamp tells what it did not count.
    lockFile_.follow();
    writes = lockFile_.writes();
    writesSeen_ = writes;
    stamped_ = now;
    return current(path);
}
#endif

void HostFileCopy::pin(std::intptr_t file, const FileStamp& stamp) {
    unpin();
    pinned_ = file;
    stamp_ = stamp;
}

std::string localHostName() {
    char name[256] = {};
#ifdef _WIN32
    DWORD size = sizeof name;
    // The DNS host name, as gethostname gives it, not the NetBIOS name.
    if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size))
        name[0] = '\0';
#else
    if (gethostname(name, sizeof name - 1) != 0)
        name[0] = '\0';
#endif
    std::string text(name);
    if (text.empty())
        return "kivrahost";
    return text.substr(0, text.find('.'));
}

}  // namespace emulator
