// The files of a store that keeps one file in whole versions (the emulated
// host's host file): each version is written to a temporary file that is
// renamed over the last, and every change runs under the lock of a lock
// file beside it, which also holds the file's write count. This is what a
// system does with those files, one small step at a time. The store's
// rules (who may write, the write count, when a copy is the latest
// version, what a lost lock means, the messages) are its caller's, the
// same on every system (emulator/host_store.cpp); each binding
// (platform/linux/store_files_linux.cpp,
// platform/windows/store_files_windows.cpp) says only how its system takes
// each step, and StoreSystem says where the systems differ in what they
// can do. Paths are UTF-8; on Windows they reach the wide-character calls
// without the long-path prefix, the program being long-path aware.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/host_files.h"
#include "platform/host_system.h"

namespace platform {

// What a system can do with a store's files.
struct StoreSystem {
    // A version read or written stays open until the next one is (POSIX),
    // so that the system cannot give its identity to another file
    // meanwhile. Windows cannot rename over a file held open: there a later
    // version may come to have an earlier one's number (FAT's place of a
    // name in its folder; under wine an inode freed and given again), and
    // only the write count tells the two apart.
    bool holdsVersions;
    // The lock file stays open from one lock to the next, and its count
    // can be read at any time (POSIX: mapped into memory). On Windows, where
    // a file held open may keep its name after it was removed, the lock file
    // is opened for each lock and closed with it, and the count is read
    // under the lock.
    bool keepsLockFileOpen;
    // A file's stamp, asked by its name, carries its identity (POSIX: one
    // status call tells all). On Windows the number costs an open.
    bool stampCarriesIdentity;
    // A file's facts asked by its name are taken at one moment (POSIX: one
    // status call). On Windows the name is opened and the file then asked,
    // so a file linked in at the name and out again between the two steps
    // is told only by its change time (StoreFacts::changed).
    bool namesFactsAtOnce;
};
extern const StoreSystem kStoreSystem;

// A call that failed: the kind of failure, and the system's error (errno;
// on Windows GetLastError()), taken from the call at once, before any
// other call can change what the system keeps as its last error; why() is
// its reason as the user reads it ("Permission denied"; on Windows "Access
// is denied. (Windows error 5)").
struct StoreFailure {
    enum class Kind {
        None,
        Missing,  // nothing stands at the name
        Exists,   // something stands at the name a new file was to have
        Denied,   // this user may not (a permission, a read-only file system)
        Link,     // a symbolic link at a name that is not followed (POSIX)
        Other,
    };
    Kind kind = Kind::None;
    uint32_t error = 0;

    explicit operator bool() const { return kind != Kind::None; }
    [[nodiscard]] std::string why() const;
};

// What tells one version of a file from another: its identity (device and
// number), its size and times, and on POSIX its permissions and owners. A
// field the system does not tell stays 0 (Windows: the status-change time,
// the permissions and owners; a stamp asked by the name alone, the number
// too).
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;  // Windows: the file's number on its volume
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds (status change)
    uint32_t mode = 0;     // permission bits
    uint32_t owner = 0;    // user and group
    uint32_t group = 0;

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified == o.modified && changed == o.changed && mode == o.mode &&
               owner == o.owner && group == o.group;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
    [[nodiscard]] FileIdentity identity() const { return FileIdentity{device, inode, {}}; }
};

// What the store asks of a file.
struct StoreFacts {
    bool regular = false;  // a regular file on a disk: no folder, FIFO or device
    bool link = false;     // a symbolic link (on Windows any reparse point), opened itself
    uint64_t links = 0;    // its names: 0 once it was removed while open
    FileStamp stamp;       // its identity and size among it
    // Its last change of any kind, a name made or removed included (POSIX:
    // the status-change time; Windows: the change time), nanoseconds.
    int64_t changed = 0;
};

// Whether a symbolic link at a path's last name is followed.
enum class Links { Followed, NotFollowed };

// The facts of what stands at `path`; Missing when nothing does.
[[nodiscard]] StoreFailure FactsAt(const std::string& path, Links links, StoreFacts* facts);
// Whether `path` names the file `file` now (its identity alone is asked).
[[nodiscard]] bool NamesFileNow(const std::string& path, Links links, const FileIdentity& file);
// Returns once a change of the names of `path`'s folder that is under way
// has ended, changing nothing: on POSIX an unlink counts the file's names
// down before its name is gone, and a look in between finds the name still
// leading to a file that counts it no more. On Windows a name is judged by
// the file's change time too, which such an unlink moves, and nothing is
// waited for.
void LetNameChangesEnd(const std::string& path);

// The stamp of the file at `path`, links followed, as cheaply as the system
// tells it: on POSIX all of it (one status call), on Windows its size and
// write time without its number (an open costs much more there). A stamp
// that does not exist when nothing is there.
[[nodiscard]] FileStamp StampAt(const std::string& path);
// ...with the file's identity whatever it costs (on Windows an open).
[[nodiscard]] FileStamp IdentifiedStampAt(const std::string& path);

// Whether this user may change a file: yes (or no file is there), not as
// it is marked read-only (no write permission for anyone; on Windows the
// read-only attribute), which nobody changes, root neither, or not as the
// system says (`denied`).
struct ChangeRight {
    enum class Kind { May, ReadOnly, Denied };
    Kind kind = Kind::May;
    StoreFailure denied;
};
// ...to read and write the file at `path`, links followed.
[[nodiscard]] ChangeRight RightToChange(const std::string& path);
// ...to replace the file at `path` by a new version, where this process
// holds the version whose stamp is `held` (none: there is no file). On
// Windows only the read-only mark is asked: the system tells the rest when
// the file is replaced.
[[nodiscard]] ChangeRight RightToReplace(const std::string& path, const FileStamp& held);

// The user this process runs as (its effective user), where the system
// names the owners of files (POSIX); none on Windows, where a file takes
// its folder's permissions and nothing is handed over.
[[nodiscard]] std::optional<uint32_t> ThisUser();

// One file the store holds open, closed at the object's end.
class StoreFile {
  public:
    StoreFile() = default;
    ~StoreFile() { close(); }
    StoreFile(StoreFile&& other) noexcept;
    StoreFile& operator=(StoreFile&& other) noexcept;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens the file at `path`, links followed, to read it; Missing when
    // there is none. Nothing that could wait is waited for (a FIFO's
    // writer); on Windows a passing holder of the file is
    // (platform/windows/passing_holders.h).
    [[nodiscard]] static StoreFailure openToRead(const std::string& path, StoreFile* file);
    // Makes a file at `path` to write it, only where nothing stands at the
    // name (Exists otherwise; a link there is not followed), with the
    // permissions of `like`, the version it is to replace (without one,
    // what the process's mask leaves), where the system keeps permissions
    // (POSIX).
    [[nodiscard]] static StoreFailure makeNew(const std::string& path, const FileStamp& like,
                                              StoreFile* file);

    [[nodiscard]] bool isOpen() const { return handle_ != -1; }
    void close();
    [[nodiscard]] StoreFailure facts(StoreFacts* facts) const;
    // Reads the file from where it stands (just opened: from its start) to
    // its end into `text`, room for `size` bytes asked for first, so that a
    // file larger than the memory the program may take fails at once
    // (std::bad_alloc).
    [[nodiscard]] StoreFailure readAll(uint64_t size, std::string* text);
    [[nodiscard]] StoreFailure writeAll(const std::string& text);
    // Gives the file the permissions, owner and group of `like` (a version
    // that exists), where the system lets this process give them (POSIX:
    // the permissions whatever the mask; root gives any owner, another user
    // a group of its own). Nothing on Windows.
    [[nodiscard]] StoreFailure keepModeOf(const FileStamp& like);
    // Takes the writer's lock of the file (one byte far past any end a file
    // reaches, so that no read or write of the file meets it), waiting for
    // it; it is held, through a rename too, until releaseWriterLock() or the
    // file's close. The same lock on both systems (a record lock; under wine
    // LockFileEx on the same byte).
    [[nodiscard]] StoreFailure takeWriterLock();
    void releaseWriterLock();

  private:
    std::intptr_t handle_ = -1;
};

// Renames the file `from` over `to`, so that the name `to` leads to it at
// once, whole. On Windows a passing holder of either is waited out.
[[nodiscard]] StoreFailure RenameOver(const std::string& from, const std::string& to);

// Removes the name `path` (a link there itself, not what it names).
[[nodiscard]] StoreFailure RemoveFile(const std::string& path);

// Waits while a run holds the writer's lock (StoreFile::takeWriterLock) of
// the file at `path`; at once when nothing stands there, or no regular file
// (a link at the name is not followed). True when a regular file stood
// there: its writer, if it still had one, is done with it now (renamed it
// into place, or gave it up).
bool WaitForWriter(const std::string& path);

// A lock file open: the lock of its first byte (a record lock on POSIX,
// LockFileEx on Windows: under wine the runs of both builds take turns) and
// the write count at its start, 8 bytes in the machine's order (a file of
// 0 bytes holds none yet).
class LockHandle {
  public:
    struct Opened;

    LockHandle();
    ~LockHandle();
    LockHandle(LockHandle&& other) noexcept;
    LockHandle& operator=(LockHandle&& other) noexcept;

    // Opens the lock file at `path` itself, never through a symbolic link
    // at its name (POSIX: a Link failure; on Windows a link or junction is
    // opened itself, and its facts say so), for reading and writing, or for
    // reading only where this user may not write it. Nothing that could
    // wait is waited for (a FIFO). With `make`, a missing one is made (or
    // one another run made meanwhile opened), and one made is handed over as
    // `handOver` says, when given, through its own handle.
    [[nodiscard]] static Opened open(const std::string& path, bool make, const HandOver* handOver);

    [[nodiscard]] bool isOpen() const { return open_ != nullptr; }
    void close();
    [[nodiscard]] StoreFailure facts(StoreFacts* facts) const;
    // Reads the count from now on, once the file, as `facts` found it, is
    // known to be a lock file: POSIX maps it into memory (a writable file
    // that holds none grows to hold it, at 0), Windows reads it under each
    // lock.
    void followCount(const StoreFacts& facts);
    // Takes the lock, exclusive or shared, waiting for it.
    [[nodiscard]] StoreFailure lock(bool shared);
    void unlock();
    // The count as this open reads it now; none where it cannot (POSIX: not
    // mapped, or its page went with a file shortened under it; Windows: not
    // locked). 0 while the file holds none. Asked on every request, it
    // costs no call.
    [[nodiscard]] std::optional<uint64_t> count() const {
        if (count_.at == nullptr ||
            (count_.gone != nullptr && count_.gone->load(std::memory_order_acquire)))
            return std::nullopt;
        return __atomic_load_n(count_.at, __ATOMIC_ACQUIRE);
    }
    // Writes the count; the caller holds the lock.
    void setCount(uint64_t count);
    // The count of the lock file at `path`, read without its lock and
    // without keeping it open (a link at the name is not followed): where a
    // handle reads it only under the lock (Windows), what another run
    // counted since is read so. 0 while the file holds none; none when
    // there is no file there, or it cannot be read.
    [[nodiscard]] static std::optional<uint64_t> countAt(const std::string& path);
    // Whether the count this open reads is no longer the file's, the file
    // now being as `named` says (POSIX: it was shortened under the mapped
    // count): the file is to be opened again.
    [[nodiscard]] bool countAdrift(const StoreFacts& named) const;

  private:
    struct Open;  // each binding's own
    explicit LockHandle(std::unique_ptr<Open> open);
    std::unique_ptr<Open> open_;
    // Where this open reads the count without a system call (POSIX: the
    // mapped count; Windows: the count read under the lock, while locked),
    // and what says that it went (POSIX: the page of a file shortened under
    // it); null where it cannot, and in a handle moved from.
    struct CountView {
        const uint64_t* at = nullptr;
        const std::atomic<bool>* gone = nullptr;

        CountView() = default;
        CountView(CountView&& other) noexcept
            : at(std::exchange(other.at, nullptr)), gone(std::exchange(other.gone, nullptr)) {}
        CountView& operator=(CountView&& other) noexcept {
            at = std::exchange(other.at, nullptr);
            gone = std::exchange(other.gone, nullptr);
            return *this;
        }
    };
    CountView count_;
};

// What opening a lock file found: the file (open or not), why this user
// may not write it (when it was opened for reading only, or could not be
// opened at all for want of permission), and why it could not be opened.
struct LockHandle::Opened {
    LockHandle file;
    StoreFailure notWritable;
    StoreFailure failure;
};

}  // namespace platform
