// A store's files on a POSIX system: each version of the file is held open
// by the descriptor that read or wrote it, and the lock file by the one
// that opened it, its write count mapped into memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/linux/file_identity_linux.h"
#include "platform/linux/hand_over_linux.h"
#include "platform/linux/name_changes_linux.h"
#include "platform/linux/open_or_make.h"
#include "platform/store_files.h"

namespace platform {

const StoreSystem kStoreSystem = {/*holdsVersions=*/true, /*keepsLockFileOpen=*/true,
                                  /*stampCarriesIdentity=*/true, /*namesFactsAtOnce=*/true};

namespace {

// The failure of the call that just set `error`.
StoreFailure FailureOf(int error) {
    StoreFailure failure;
    switch (error) {
        case ENOENT:
            failure.kind = StoreFailure::Kind::Missing;
            break;
        case EEXIST:
            failure.kind = StoreFailure::Kind::Exists;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            failure.kind = StoreFailure::Kind::Denied;
            break;
        default:
            failure.kind = StoreFailure::Kind::Other;
    }
    failure.error = static_cast<uint32_t>(error);
    return failure;
}

FileStamp StampOfStat(const struct stat& st) {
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

StoreFacts FactsOfStat(const struct stat& st) {
    StoreFacts facts;
    facts.regular = S_ISREG(st.st_mode);
    facts.link = S_ISLNK(st.st_mode);
    facts.links = static_cast<uint64_t>(st.st_nlink);
    facts.stamp = StampOfStat(st);
    facts.changed = facts.stamp.changed;
    return facts;
}

StoreFailure FactsOfOpen(int fd, StoreFacts* facts) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return FailureOf(errno);
    *facts = FactsOfStat(st);
    return StoreFailure{};
}

// The process's file-mode creation mask, which the system takes from the
// mode a new file asks for.
mode_t CreationMask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Whether this user may do `access` (R_OK, W_OK) to the file at `path`
// (marked read-only: nobody may write it).
ChangeRight RightTo(const std::string& path, uint32_t mode, int access) {
    ChangeRight right;
    if ((mode & 0222) == 0) {
        right.kind = ChangeRight::Kind::ReadOnly;
    } else if (::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) != 0 && errno != ENOENT) {
        right.kind = ChangeRight::Kind::Denied;
        right.denied = FailureOf(errno);
    }
    return right;
}

// The write counts this process has mapped, each on a page of its own.
// Another process can shorten a lock file while it is mapped here (": >
// host.json.lock"): its page then has no file behind it, and reading the
// count raises SIGBUS. The handler puts a page of zeros in its place, so
// that the read goes on (and sees 0), and marks the count lost; the lock
// file is mapped again when it is next opened. A fault anywhere else goes
// to the handler that was there before.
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
    static const std::atomic<bool>* lostFlag(int slot) { return &lost_[slot]; }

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

constexpr off_t kCountSize = sizeof(uint64_t);

// A lock of one byte of a file, as a lock of the open file (so that two
// stores of one file in one process take turns as two processes do) that
// is also a record lock, the kind the Windows build takes under wine
// (LockFileEx on the same byte): the two builds take turns too. A lock
// file's lock is its first byte; a writer's lock one far past any end a
// file reaches.
constexpr off_t kLockFileLockAt = 0;
constexpr off_t kWriterLockAt = static_cast<off_t>(0x7ffffffe00000000);

StoreFailure LockByteAt(int fd, short type, off_t at) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    while (::fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR)
            return FailureOf(errno);
    }
    return StoreFailure{};
}

// Opening a lock file of the store's own: never through a link (its count
// would grow and count up whatever the link names, and a dangling one
// would make that file), not waiting for a FIFO's other end.
constexpr int kOwnFile = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;

// The failure of an open of the lock file: a link at its name tells itself
// (O_NOFOLLOW answers ELOOP for it), taken before the name is looked at.
StoreFailure LockOpenFailure(const std::string& path, int error) {
    StoreFailure failure = FailureOf(error);
    struct stat st {};
    if (error == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        failure.kind = StoreFailure::Kind::Link;
    return failure;
}

}  // namespace

std::string StoreFailure::why() const {
    return std::strerror(static_cast<int>(error));
}

StoreFailure FactsAt(const std::string& path, Links links, StoreFacts* facts) {
    struct stat st {};
    const int status =
        links == Links::Followed ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (status != 0)
        return FailureOf(errno);
    *facts = FactsOfStat(st);
    return StoreFailure{};
}

bool NamesFileNow(const std::string& path, Links links, const FileIdentity& file) {
    struct stat st {};
    const int status =
        links == Links::Followed ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return status == 0 && IdentityOfStat(st) == file;
}

void LetNameChangesEnd(const std::string& path) {
    LetNameChangesEndAt(AT_FDCWD, path.c_str());
}

FileStamp StampAt(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? StampOfStat(st) : FileStamp{};
}

FileStamp IdentifiedStampAt(const std::string& path) {
    return StampAt(path);
}

ChangeRight RightToChange(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return ChangeRight{};
        return ChangeRight{ChangeRight::Kind::Denied, FailureOf(errno)};
    }
    return RightTo(path, static_cast<uint32_t>(st.st_mode), R_OK | W_OK);
}

ChangeRight RightToReplace(const std::string& path, const FileStamp& held) {
    // The new version would take the place of one this user may not write,
    // and make it this user's.
    return held.exists ? RightTo(path, held.mode, W_OK) : ChangeRight{};
}

std::optional<uint32_t> ThisUser() {
    return static_cast<uint32_t>(::geteuid());
}

void StoreFile::close() {
    if (handle_ != -1)
        (void)::close(static_cast<int>(handle_));
    handle_ = -1;
}

StoreFailure StoreFile::openToRead(const std::string& path, StoreFile* file) {
    // A FIFO opens without waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FailureOf(errno);
    file->close();
    file->handle_ = fd;
    return StoreFailure{};
}

StoreFailure StoreFile::makeNew(const std::string& path, const FileStamp& like, StoreFile* file) {
    const mode_t mode = like.exists ? static_cast<mode_t>(like.mode) : 0666;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return FailureOf(errno);
    file->close();
    file->handle_ = fd;
    return StoreFailure{};
}

StoreFailure StoreFile::facts(StoreFacts* facts) const {
    return FactsOfOpen(static_cast<int>(handle_), facts);
}

StoreFailure StoreFile::readAll(uint64_t size, std::string* text) {
    text->reserve(static_cast<size_t>(size));
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(static_cast<int>(handle_), chunk, sizeof chunk);
        if (n == 0)
            return StoreFailure{};
        if (n < 0 && errno != EINTR)
            return FailureOf(errno);
        if (n > 0)
            text->append(chunk, static_cast<size_t>(n));
    }
}

StoreFailure StoreFile::writeAll(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n =
            ::write(static_cast<int>(handle_), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FailureOf(n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    return StoreFailure{};
}

StoreFailure StoreFile::keepModeOf(const FileStamp& like) {
    const int fd = static_cast<int>(handle_);
    const auto owner = static_cast<uid_t>(like.owner);
    const auto group = static_cast<gid_t>(like.group);
    if ((owner != ::geteuid() || group != ::getegid()) && ::fchown(fd, owner, group) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), group);
    // The mask (or a bit beyond the permissions, which a change of owner
    // also clears) changed what the file was made with.
    const auto mode = static_cast<mode_t>(like.mode);
    const bool maskCut = (mode & (CreationMask() | ~mode_t{0777})) != 0;
    if (maskCut && ::fchmod(fd, mode) != 0)
        return FailureOf(errno);
    return StoreFailure{};
}

StoreFailure StoreFile::takeWriterLock() {
    return LockByteAt(static_cast<int>(handle_), F_WRLCK, kWriterLockAt);
}

void StoreFile::releaseWriterLock() {
    (void)LockByteAt(static_cast<int>(handle_), F_UNLCK, kWriterLockAt);
}

bool WaitForWriter(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | kOwnFile);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && !LockByteAt(fd, F_RDLCK, kWriterLockAt))
        (void)LockByteAt(fd, F_UNLCK, kWriterLockAt);
    (void)::close(fd);
    return regular;
}

StoreFailure RenameOver(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? StoreFailure{} : FailureOf(errno);
}

StoreFailure RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? StoreFailure{} : FailureOf(errno);
}

// An open lock file: its descriptor, whether it may be written, and its
// mapped count.
struct LockHandle::Open {
    int fd = -1;
    bool writable = false;
    uint64_t* count = nullptr;
    int slot = -1;  // where the mapped count is known to the fault handler

    ~Open() {
        if (count != nullptr) {
            MappedCounts::leave(slot);
            ::munmap(count, sizeof *count);
        }
        (void)::close(fd);
    }
};

LockHandle::LockHandle() = default;
LockHandle::LockHandle(std::unique_ptr<Open> open) : open_(std::move(open)) {}
LockHandle::~LockHandle() = default;
LockHandle::LockHandle(LockHandle&& other) noexcept = default;
LockHandle& LockHandle::operator=(LockHandle&& other) noexcept = default;

LockHandle::Opened LockHandle::open(const std::string& path, bool make, const HandOver* handOver) {
    Opened opened;
    const auto take = [&](int fd, bool writable) {
        auto open = std::make_unique<Open>();
        open->fd = fd;
        open->writable = writable;
        opened.file = LockHandle(std::move(open));
    };
    // A new one takes the permissions it is handed over, its owner keeping
    // reading and writing.
    const mode_t mode = handOver != nullptr ? (handOver->mode & 0666) | 0600 : 0666;
    bool made = false;
    int fd = make ? OpenOrMake(path.c_str(), O_RDWR | kOwnFile, mode, &made)
                  : ::open(path.c_str(), O_RDWR | kOwnFile);
    if (fd >= 0) {
        if (made && handOver != nullptr)
            HandOverOpened(fd, *handOver);
        take(fd, true);
        return opened;
    }
    const StoreFailure failed = LockOpenFailure(path, errno);
    if (failed.kind != StoreFailure::Kind::Denied) {
        opened.failure = failed;
        return opened;
    }
    // Where this user may not write it, the lock is shared.
    opened.notWritable = failed;
    fd = ::open(path.c_str(), O_RDONLY | kOwnFile);
    if (fd >= 0)
        take(fd, false);
    else
        opened.failure = LockOpenFailure(path, errno);
    return opened;
}

void LockHandle::close() {
    count_ = CountView();
    open_.reset();
}

StoreFailure LockHandle::facts(StoreFacts* facts) const {
    return FactsOfOpen(open_->fd, facts);
}

void LockHandle::followCount(const StoreFacts& facts) {
    // A lock file opened for reading only is mapped only when it holds a
    // count; a writable one that holds none grows to hold it.
    const bool holdsNone = facts.stamp.size < uint64_t{kCountSize};
    if (holdsNone && (!open_->writable || ::ftruncate(open_->fd, kCountSize) != 0))
        return;
    const int protection = open_->writable ? PROT_READ | PROT_WRITE : PROT_READ;
    void* mapped = ::mmap(nullptr, sizeof(uint64_t), protection, MAP_SHARED, open_->fd, 0);
    if (mapped == MAP_FAILED)
        return;
    open_->slot = MappedCounts::enter(mapped);
    if (open_->slot < 0) {
        ::munmap(mapped, sizeof(uint64_t));
        return;
    }
    open_->count = static_cast<uint64_t*>(mapped);
    count_.at = open_->count;
    count_.gone = MappedCounts::lostFlag(open_->slot);
}

StoreFailure LockHandle::lock(bool shared) {
    return LockByteAt(open_->fd, shared ? F_RDLCK : F_WRLCK, kLockFileLockAt);
}

void LockHandle::unlock() {
    if (open_ != nullptr)
        (void)LockByteAt(open_->fd, F_UNLCK, kLockFileLockAt);
}

void LockHandle::setCount(uint64_t count) {
    if (open_ != nullptr && open_->count != nullptr && open_->writable &&
        !MappedCounts::lost(open_->slot))
        __atomic_store_n(open_->count, count, __ATOMIC_RELEASE);
}

std::optional<uint64_t> LockHandle::countAt(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | kOwnFile);
    if (fd < 0)
        return std::nullopt;
    uint64_t count = 0;
    const ssize_t got = ::pread(fd, &count, sizeof count, 0);
    (void)::close(fd);
    if (got < 0)
        return std::nullopt;
    return got == ssize_t{sizeof count} ? count : 0;
}

bool LockHandle::countAdrift(const StoreFacts& named) const {
    // A mapped count needs the file's first 8 bytes.
    return open_ != nullptr && open_->count != nullptr &&
           (MappedCounts::lost(open_->slot) || named.stamp.size != uint64_t{kCountSize});
}

}  // namespace platform
