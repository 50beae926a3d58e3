// The host file on disk and the rules of its store, the same on every
// system: the path a spelling names and the link it follows
// (hostFilePath, hostFileTarget); the lock file beside it, its checks (no
// link, no second name, no FIFO, folder or device, no file of another
// size) and its write count (LockFile, HostFileLock); when a copy of the
// file is its latest version; and the read and the atomic replace
// (HostFileCopy). What each system does with the files, one step at a
// time, is the platform's (platform/store_files.h, platform/store_paths.h).
// Besides these, the machine's host name (localHostName).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/host_files.h"
#include "platform/host_system.h"
#include "platform/store_files.h"

namespace emulator {

using FileStamp = platform::FileStamp;

// The file a host path names: a symbolic link is followed to its target (a
// dangling one to the file it would name), so that a write replaces the
// target and not the link, and every run on one file, through a link or
// not, shares one lock file. A path that is no link stays as it is. A
// path that names something other than a regular file through its links
// (/dev/stdout while the output is a pipe) throws platform::HostUnusable
// ("<path>: cannot read the emulated host file: not a regular file").
std::string hostFileTarget(const std::string& path);

// The host file that `spelled` (as the user gave it, relative to the
// current folder or not) names for the system, as an absolute path: the
// folder part is made when missing and resolved as the system resolves it
// (on POSIX its links are followed before a ".." after them; Windows
// shortens the text first, as every program there does), never shortened by
// its text alone. Every spelling of one file gives one path, and so one lock
// file. The last name is kept as spelled (hostFileTarget follows it). A
// spelling that names a folder (a trailing separator, "." or "..") or, on
// Windows, a device (NUL, CON, COM1, "nul.json", "CONOUT$": whatever the
// system takes into its device namespace, "\\.\") or no file on a share
// (a server or a share alone, "\\server", "\\server\share") names no host
// file: it throws platform::HostUnusable before anything is made.
std::string hostFilePath(const std::string& spelled);

// What a run makes beside the host file whose stamp is `file` is handed
// over to (platform::HandOver): the file's permissions and group, and for
// a run of root its owner. None where the system names no owners, or
// there is no file.
std::optional<platform::HandOver> handOverLike(const FileStamp& file);

// Throws platform::HostUnusable ("<path>: cannot read the emulated host
// file: not a regular file") when `path` spells a folder (a last name that
// is empty, "." or ".."): no host file, nothing to make.
void refuseFolderName(const std::string& path);

// What a file found at the lock file's name is, by its facts (of the file
// opened there, or of the name): the store's own lock file, one that lost
// its name (removed between its open and the look at it: the name is
// opened again), or something else, *why telling what ("a symbolic link",
// "not a regular file", "a file with other names (hard links)", "not a
// lock file (it holds 25 bytes, a lock file 0 or 8)").
enum class LockFileFound { Own, Removed, Other };
LockFileFound judgeLockFile(const platform::StoreFacts& facts, std::string* why);

// The lock file "<host file>.lock": every change of the host file runs
// under its exclusive lock, and it holds the file's write count, an 8-byte
// number at its start (0 bytes while it is new or shortened, 8 with the
// count): both builds keep it there, so that under wine they count
// together. It is the store's own file: a symbolic link (or on Windows any
// reparse point) at its name is never followed, and a link, a file with
// other names, a FIFO, a folder, a device or a file of another size there
// is refused (lock() throws, the file left as it was). Two processes (or
// two hosts in one process) that work on the same host file take turns:
// each loads, changes and saves under the lock.
//
// Only a run that may change the host file (read and write it, or make
// it) makes the lock file, with the host file's permissions, group and,
// for a run of root, owner, given through the descriptor it made; another
// run shows the host file under a lock file that is there (shared, when it
// may not write that) or without one, and changes nothing.
//
// Where the system keeps the lock file open (POSIX), a lock costs a lock
// call and no open, and the count is read without a system call (mapped
// into memory): a process sees that another wrote the file at once. A lock
// file removed or replaced meanwhile would be no lock against the
// processes that open the new one: each lock checks that the path still
// names the file locked, and opens the new one otherwise; the first such
// lock counts one write in the old file too, so that the processes still
// following it look again. A lock file shortened meanwhile (": >
// host.json.lock") leaves a mapped count without a page to read: the read
// gives 0 and the count is no longer trusted. Either way the process opens
// the lock file again when it next looks at the host file's stamp (follow)
// or locks. Where the system opens it for each lock (Windows), the count
// is read and written through it under the lock.
class LockFile {
  public:
    LockFile() = default;
    ~LockFile() { close(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // The lock file of `hostFile`, opened now where the system keeps it
    // open; lock() opens it when it is not.
    void open(const std::string& hostFile);
    // Takes the exclusive lock, or the shared one when this user may read
    // the lock file but not write it, or none when there is no lock file
    // this user may read or make (see shared()). A lock file that cannot be
    // opened or locked for another reason throws platform::HostUnusable: a
    // change never runs unlocked. Once it holds the exclusive lock, it
    // waits for a run that may still write under a lock file that stood at
    // the name before (removed, emptied, or replaced by another file, a
    // copy of it with its count among them): the writer's lock of a
    // temporary file found there. Such a meeting is counted (writersMet).
    void lock();
    void unlock();

    // Whether the write count can be read now (kept open: while it is
    // there to read; opened for each lock: while locked), and the count
    // then (0 when not, or while the file holds none). Each write counts
    // under the lock, after its rename.
    [[nodiscard]] bool counting() const { return count().has_value(); }
    [[nodiscard]] uint64_t writes() const { return count().value_or(0); }
    [[nodiscard]] std::optional<uint64_t> count() const { return file_.count(); }
    // The count now, read at the name when this open cannot read it
    // (Windows, not locked: a file opened for this alone); none when there
    // is no lock file to read. Costs no call where the count is mapped.
    [[nodiscard]] std::optional<uint64_t> countNow() const;
    // How many times a lock met another run's temporary file: a version
    // read or written before such a lock vouches for nothing, since the
    // run that wrote the temporary file may have renamed it into place.
    [[nodiscard]] uint64_t writersMet() const { return writersMet_; }
    // Counts one write; the caller holds the lock. A file that holds no
    // count yet (new, or shortened) starts at a number drawn at random,
    // which no count of an earlier lock file at its name has come to.
    void countWrite();
    // Opens the lock file again when the path names another file now (or
    // none), or the count was lost with a shortened file; not while locked.
    void follow();
    // Whether the lock (or, without a lock file, the turn it stands for)
    // is held.
    [[nodiscard]] bool locked() const { return locked_; }
    // Why the lock is no longer held, or "": the lock file's path no longer
    // names the file locked (it was removed or replaced meanwhile), so that
    // another run may hold the lock of the file there now.
    [[nodiscard]] std::string whyLost() const;
    // The lock file's identity, as last opened.
    [[nodiscard]] platform::FileIdentity identity() const { return identity_; }
    // Whether this run holds no exclusive lock: the lock file is open for
    // reading only, so its lock is shared with other readers and excludes
    // any change, or there is none to lock; and why (the system's reason).
    [[nodiscard]] bool shared() const { return shared_; }
    [[nodiscard]] const std::string& whyShared() const { return whyShared_; }
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    // Opens the lock file, or finds there is none to take (file_ stays
    // closed, shared_ true); false with the reason in *why when what is
    // there cannot be used.
    bool reopen(std::string* why);
    // Opens the lock file, or makes it where this run may change the host
    // file; shared_ and whyShared_ say whether this user may write it.
    platform::LockHandle::Opened openOrMake();
    // What a lock file that did not open leaves: true when the host file
    // is read without a lock, false with the reason in *why.
    bool settleUnopened(const platform::LockHandle::Opened& opened, std::string* why);
    void close();
    // Waits, once the exclusive lock is taken, for a run that still writes
    // the host file under a lock file that stood at the name before this
    // one; true when a temporary file stood there.
    [[nodiscard]] bool awaitEarlierWriter() const;
    // Whether the lock file's path names the file open now; what it names
    // in *named.
    bool namedNow(platform::StoreFacts* named) const;
    // What the lock file's name leads to, looked at last, for the file
    // open as `opened` says: Own when it leads to that file, which has this
    // name alone and (where the name and the file's names are asked in two
    // steps) did not change between the two looks; Removed when it leads
    // to another file or none, or the file changed meanwhile (the name is
    // opened again); Other, *why telling what, otherwise. What the name
    // leads to in *named.
    LockFileFound judgeName(const platform::StoreFacts& opened, platform::StoreFacts* named,
                            std::string* why) const;
    // One such look; judgeName makes a second at a name that passes, once
    // a change of the folder's names under way has ended.
    LockFileFound lookAtName(const platform::StoreFacts& opened, platform::StoreFacts* named,
                             std::string* why) const;
    // The host file whose lock file this is.
    [[nodiscard]] std::string hostFile() const;

    std::string path_;
    platform::LockHandle file_;
    platform::FileIdentity identity_;  // of the file open
    bool locked_ = false;
    bool shared_ = false;
    std::string whyShared_;
    uint64_t writersMet_ = 0;
};

// The exclusive lock of a lock file, held for the object's lifetime.
class HostFileLock {
  public:
    explicit HostFileLock(LockFile& file);
    ~HostFileLock();
    HostFileLock(const HostFileLock&) = delete;
    HostFileLock& operator=(const HostFileLock&) = delete;

  private:
    LockFile& file_;
};

// The host file as this process last read or wrote it: its text and its
// stamp. Asking whether the file still is that version costs one status
// call and no reading; with the file's write count it mostly costs none.
class HostFileCopy {
  public:
    HostFileCopy() = default;
    HostFileCopy(const HostFileCopy&) = delete;
    HostFileCopy& operator=(const HostFileCopy&) = delete;

    // Follows the write count of the host file at `path` from now on, and
    // locks through its lock file. A path that names something other than
    // a regular file throws platform::HostUnusable (as read() does) before
    // the lock file is made.
    void countWrites(const std::string& path);
    // The exclusive lock of the host file (see LockFile::lock).
    [[nodiscard]] HostFileLock lock() { return HostFileLock(lockFile_); }
    // Reads the file: true, or false (the copy unchanged) when there is no
    // file. A file that is there but cannot be read, or is no regular file
    // (a folder, a FIFO, a device), throws platform::HostUnusable
    // ("<path>: cannot read the emulated host file: <reason>"); nothing is
    // opened in a way that could wait, for a FIFO's writer say.
    [[nodiscard]] bool read(const std::string& path);
    // Writes `text` to the temporary file "<path>.tmp" and renames it over
    // `path`, so a reader sees the old file or the new one, never a part,
    // and keeps it as the copy, the new version held open by the file that
    // wrote it where the system holds versions; the caller holds the lock, so the temporary
    // file is this writer's alone, and one that a killed writer left is
    // replaced. The new version keeps the permissions, owner and group of
    // the one it replaces (POSIX; owner and group where the system lets
    // the process give them). A host file marked read-only (no write
    // permission for anyone, or the read-only attribute), or one the
    // process may not write, is never replaced: "<path>: cannot change the
    // emulated host file: the file is read-only" (or the system's reason).
    // A lock lost meanwhile (LockFile::whyLost), checked before the
    // temporary file is made, before one found there is taken over (once
    // its writer's lock is free) and just before the rename, writes
    // nothing and removes nothing: "<path>.lock: cannot lock the emulated
    // host file: <why>". The temporary file's writer's lock is held from
    // its making through the rename.
    // A failure throws platform::HostUnusable ("<file>: cannot write the
    // emulated host file: <reason>", or "cannot replace" for the rename)
    // and leaves the copy stale: the next call reads the file again instead
    // of trusting a change that was never written.
    void write(const std::string& path, std::string text);
    // Whether write() would change the file at `path` rather than refuse
    // (a host file marked read-only, or one the process may not write).
    [[nodiscard]] bool writable(const std::string& path) const;
    // True while the file at `path` is the version this copy holds: its
    // stamp says so, identity among it, no lock since it was read or
    // written met another run's temporary file, and, where the system
    // holds no versions open, the write count too when the copy knows the
    // count it was read or written at (under the lock or not: a stamp a
    // later version shares does not pass for it).
    [[nodiscard]] bool current(const std::string& path) const;
    // Under the lock: true when the copy is known to be the latest version,
    // which a change may start from. Where the system holds versions open
    // (POSIX), the same as current(); where it cannot (Windows: a file held
    // open cannot be renamed over), a number may come back with a later
    // version and write times move in steps, so the write count must also
    // be the one the copy was read or written at under the lock.
    [[nodiscard]] bool latest(const std::string& path) const;
    // The same as current(), asked of the write count while it counts
    // nothing new and the stamp was checked less than kStampInterval ago
    // (where the count can be read at any time): a write by another host is
    // seen at once, a change made by other means (an editor, a script)
    // within kStampInterval, when the stamp is checked again. Where the
    // stamp's identity costs an open (Windows), each call checks the size
    // and write time, and the identity at most kStampInterval after the
    // last time.
    [[nodiscard]] bool followed(const std::string& path);
    [[nodiscard]] const std::string& text() const { return text_; }
    // The stamp of the version held.
    [[nodiscard]] const FileStamp& stamp() const { return stamp_; }
    // The identity of the version held, and of its lock file.
    [[nodiscard]] platform::FileIdentity held() const;
    [[nodiscard]] platform::FileIdentity lockFile() const { return lockFile_.identity(); }
    // The text, given up (the copy is left without one): its storage can
    // hold the next.
    [[nodiscard]] std::string takeText() { return std::exchange(text_, std::string()); }

    static constexpr std::chrono::milliseconds kStampInterval{10};

  private:
    // Keeps a version read or written, with its stamp: held open through
    // `file` where the system holds versions, and known by the write count
    // `count` it was read or written at (read before the file was).
    void keep(platform::StoreFile file, const FileStamp& stamp, std::optional<uint64_t> count);
    // Whether the copy is to be checked at all: no write of it failed, and
    // no lock met another writer since it was read or written.
    [[nodiscard]] bool trusted() const;
    // Whether the write count says that no run wrote since the version
    // held was read or written under the lock.
    [[nodiscard]] bool countVouches() const;
    // Whether the write count now, wherever it can be read, is the one
    // the version held was read or written at (or either is not known).
    [[nodiscard]] bool countAgrees() const;

    std::string text_;
    FileStamp stamp_;
    bool stale_ = false;        // a write failed: the file is read again
    platform::StoreFile held_;  // the version, where the system holds it open
    LockFile lockFile_;
    // The write count the version held was read or written at, when the
    // lock file counted.
    std::optional<uint64_t> versionCount_;
    // The lock file's writersMet() as the version held was read or written.
    uint64_t writersKnown_ = 0;
    uint64_t countSeen_ = 0;  // the count as followed() last saw it
    std::chrono::steady_clock::time_point stamped_;
};

// The name of the machine the emulator runs on, without its domain.
std::string localHostName();

}  // namespace emulator
