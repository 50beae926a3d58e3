#include "emulator/host_store.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>
#include <utility>

#include "emulator/host_paths.h"
#include "platform/host_files.h"
#include "platform/store_paths.h"

namespace emulator {

namespace fs = std::filesystem;

using platform::kStoreSystem;
using platform::Links;
using platform::StoreFacts;
using platform::StoreFailure;

namespace {

// What stands in place of the system's reason for a path that names no
// regular file: a folder, a FIFO, a device.
const char kNotRegularFile[] = "not a regular file";
// ...and for a share's path that reaches no file on a share: a server or
// a share alone, a server's or a share's name left out.
const char kNoFileOnShare[] = "not a file on a share (\\\\server\\share\\file)";
// ...and for what stands at the lock file's name and is no file of its
// own: the count would be written into another file.
const char kSymbolicLink[] = "a symbolic link";
const char kOtherNames[] = "a file with other names (hard links)";
// ...and for a host file marked read-only: it is shown, never changed.
const char kReadOnly[] = "the file is read-only";
// ...and for a lock the run held and lost: its lock file was removed or
// replaced, and another run may hold the lock of the file there now.
const char kLockLost[] = "the lock file was removed or replaced while this run held it";

// The reason a failed step of the store gives the user: a link at a name
// the store does not follow is named so, any other failure by the system.
std::string reasonOf(const StoreFailure& failed) {
    return failed.kind == StoreFailure::Kind::Link ? kSymbolicLink : failed.why();
}

// The lock file holds the write count and nothing else: 0 bytes while it
// is new (or was shortened), 8 with the count. A file of another size at
// its name is something else (another host file, a user's notes), which
// counting would spoil.
constexpr uint64_t kCountSize = sizeof(uint64_t);

// The count of a lock file that holds none yet (new, or shortened): it
// names no version.
constexpr uint64_t kNoCount = 0;

// Where a lock file's count begins: at a number no count of an earlier
// lock file at its name can have come to (one that was removed, or
// shortened, while a run held a version it had counted), so that no
// version passes for the one a run read or wrote before. Drawn at random
// (the clock mixed in, should the system have no random source), below
// 2^63, never kNoCount.
uint64_t freshCount() {
    uint64_t seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                          std::chrono::nanoseconds(1));
    try {
        std::random_device device;
        seed ^= (uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // the clock alone
    }
    // splitmix64's finish: every bit of the seed moves every bit of the count.
    seed += 0x9e3779b97f4a7c15u;
    seed = (seed ^ (seed >> 30)) * 0xbf58476d1ce4e5b9u;
    seed = (seed ^ (seed >> 27)) * 0x94d049bb133111ebu;
    seed ^= seed >> 31;
    const uint64_t count = seed >> 1;
    return count != kNoCount ? count : 1;
}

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

// The reason a right to change a file was not given, or "".
std::string whyNot(const platform::ChangeRight& right) {
    switch (right.kind) {
        case platform::ChangeRight::Kind::May:
            return std::string();
        case platform::ChangeRight::Kind::ReadOnly:
            return kReadOnly;
        case platform::ChangeRight::Kind::Denied:
            break;
    }
    return right.denied.why();
}

// A host path that names something other than a regular file (a folder, a
// FIFO, a device; links followed) is refused before a lock file is made
// beside it; what cannot be told here is told when the file is read.
void refuseUnlessFileOrNothing(const std::string& path) {
    StoreFacts facts;
    if (!platform::FactsAt(path, Links::Followed, &facts) && !facts.regular)
        cannotRead(path, kNotRegularFile);
}

// What the user reads when the owner of the host file may not write the
// lock file because another user's run made it (as a build that made it
// for any run did): whose it is. Where the system names no owners, nothing.
std::string lockedOutNote(const std::string& path, const std::string& hostFile) {
    const std::optional<uint32_t> user = platform::ThisUser();
    StoreFacts lock;
    StoreFacts host;
    if (!user || platform::FactsAt(path, Links::NotFollowed, &lock) ||
        platform::FactsAt(hostFile, Links::Followed, &host) || host.stamp.owner != *user ||
        lock.stamp.owner == *user)
        return std::string();
    return " (the lock file belongs to user " + std::to_string(lock.stamp.owner) + ")";
}

// Runs `read`, which reads the host file at `path` and answers its
// failure: a file too large for the memory the program may take is one
// line naming it, as any other failure to read.
template <typename Read>
StoreFailure readWithin(const std::string& path, const Read& read) {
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

// A path spelling a folder rather than a file: its last name is empty
// (a trailing separator), "." or "..".
bool namesAFolder(const fs::path& path) {
    const fs::path name = path.filename();
    return name.empty() || name == "." || name == "..";
}

// The host path as spelled, made absolute; one spelling a folder, a device
// or no file on a share (a server alone) is no host file, and is refused
// before anything is made there or anywhere else.
fs::path absoluteHostPath(const std::string& spelled) {
    std::error_code error;
    const fs::path path = platform::AbsolutePath(spelled, error);
    if (error)  // the current folder is gone, say
        cannotRead(spelled, error.message());
    switch (platform::KindOfPath(path)) {
        case platform::PathKind::Device:
            cannotRead(spelled, kNotRegularFile);
        case platform::PathKind::NoFileOnShare:
            cannotRead(spelled, kNoFileOnShare);
        case platform::PathKind::File:
            break;
    }
    refuseFolderName(textOf(path));
    return path;
}

}  // namespace

std::string hostFileTarget(const std::string& path) {
    std::string target;
    bool link = false;
    const StoreFailure failed = platform::FollowLinks(path, &target, &link);
    // A link that leads to no regular file (/dev/stdout to a pipe, whose
    // link names no path) is refused as the file itself would be.
    if (link)
        refuseUnlessFileOrNothing(path);
    if (failed)
        cannotRead(path, failed.why());
    return target;
}

void refuseFolderName(const std::string& path) {
    if (namesAFolder(pathOf(path)))
        cannotRead(path, kNotRegularFile);
}

std::string hostFilePath(const std::string& spelled) {
    const fs::path path = absoluteHostPath(spelled);
    // The folder is made when missing, then resolved; a folder the system
    // cannot resolve is left as spelled (reading the file tells why).
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    const std::string folder = platform::ResolvedFolder(path.parent_path());
    return folder.empty() ? textOf(path) : folder + textOf(path.filename());
}

std::optional<platform::HandOver> handOverLike(const FileStamp& file) {
    const std::optional<uint32_t> user = platform::ThisUser();
    if (!user || !file.exists)
        return std::nullopt;
    const bool others = *user == 0 && file.owner != 0;
    return platform::HandOver{file.mode, others ? std::optional(file.owner) : std::nullopt,
                              file.group};
}

LockFileFound judgeLockFile(const StoreFacts& facts, std::string* why) {
    why->clear();
    if (facts.links == 0)
        return LockFileFound::Removed;
    if (facts.link)
        *why = kSymbolicLink;
    else if (!facts.regular)
        *why = kNotRegularFile;
    else if (facts.links > 1)
        *why = kOtherNames;
    else if (!holdsACount(facts.stamp.size))
        *why = notALockFile(facts.stamp.size);
    return why->empty() ? LockFileFound::Own : LockFileFound::Other;
}

void LockFile::open(const std::string& hostFile) {
    path_ = hostFile + kLockSuffix;
    std::string ignored;
    if (kStoreSystem.keepsLockFileOpen)
        (void)reopen(&ignored);
}

bool LockFile::reopen(std::string* why) {
    close();
    // A lock file removed between its open and the look at it (it lost its
    // name), or made by another run and removed again before it opened
    // here, is no fault of what stands there now: the path is opened again,
    // as long as a loop that removes it keeps a run from it (64 times at
    // most: a file system that tells no names is taken at its word).
    constexpr int kOpens = 64;
    for (int opens = 1;; ++opens) {
        platform::LockHandle::Opened opened = openOrMake();
        const bool gone = !shared_ && opened.failure.kind == StoreFailure::Kind::Missing;
        if (gone && opens < kOpens)
            continue;
        if (!opened.file.isOpen())
            return settleUnopened(opened, why);
        StoreFacts facts;
        if (const StoreFailure failed = opened.file.facts(&facts)) {
            *why = failed.why();
            return false;
        }
        LockFileFound found = judgeLockFile(facts, why);
        // A count followed from the open on (mapped, a new file grown to
        // hold it) is followed only once the name, looked at last, still
        // leads to the file, of that name alone: a file linked in at the
        // name and out again meanwhile kept its other name elsewhere.
        StoreFacts named;
        if (found == LockFileFound::Own && kStoreSystem.keepsLockFileOpen)
            found = judgeName(facts, &named, why);
        if (found == LockFileFound::Removed && opens < kOpens)
            continue;
        if (found != LockFileFound::Own)
            return false;
        file_ = std::move(opened.file);
        identity_ = facts.stamp.identity();
        file_.followCount(facts);
        return true;
    }
}

platform::LockHandle::Opened LockFile::openOrMake() {
    platform::LockHandle::Opened opened = platform::LockHandle::open(path_, false, nullptr);
    shared_ = false;
    // None there: only a run that may change the host file makes one.
    if (opened.failure.kind == StoreFailure::Kind::Missing) {
        whyShared_ = whyNot(platform::RightToChange(hostFile()));
        shared_ = !whyShared_.empty();
        if (shared_)
            return opened;
        const std::optional<platform::HandOver> handOver =
            handOverLike(platform::StampAt(hostFile()));
        opened = platform::LockHandle::open(path_, true, handOver ? &*handOver : nullptr);
    }
    // A user who may not write it may still read the host file under its
    // shared lock, and change nothing.
    if (opened.notWritable) {
        whyShared_ = opened.notWritable.why() + lockedOutNote(path_, hostFile());
        shared_ = true;
    }
    return opened;
}

bool LockFile::settleUnopened(const platform::LockHandle::Opened& opened, std::string* why) {
    // No lock file there for a run that may not make one, or one this user
    // may neither write nor read: the host file is read without a lock.
    const StoreFailure::Kind kind = opened.failure.kind;
    if (shared_ && (kind == StoreFailure::Kind::Missing || kind == StoreFailure::Kind::Denied))
        return true;
    *why = reasonOf(opened.failure);
    return false;
}

void LockFile::lock() {
    while (true) {
        std::string why;
        if (!file_.isOpen() && !reopen(&why))
            cannotLock(path_, why);
        if (!file_.isOpen()) {
            locked_ = true;  // no lock file to take: the host file is read unlocked
            return;
        }
        if (const StoreFailure failed = file_.lock(shared_)) {
            close();
            cannotLock(path_, failed.why());
        }
        // What the path names now, under the lock, looked at last: a file
        // grown past the count meanwhile (a user's notes) is no lock file
        // any more, nor one given another name.
        StoreFacts held;
        if (const StoreFailure failed = file_.facts(&held)) {
            close();
            cannotLock(path_, failed.why());
        }
        StoreFacts named;
        const LockFileFound found = judgeName(held, &named, &why);
        if (found == LockFileFound::Other) {
            close();
            cannotLock(path_, why);
        }
        // A count read through this open (mapped) needs the file's first
        // 8 bytes.
        const bool same = found == LockFileFound::Own;
        if (same && !file_.countAdrift(named)) {
            locked_ = true;
            if (awaitEarlierWriter())
                ++writersMet_;
            return;
        }
        // The path names another file now, or none, or the file was
        // shortened under the count: that file is opened again. The
        // processes still following the old file's count (where it is
        // followed from the open on) are told to look.
        if (!same && kStoreSystem.keepsLockFileOpen)
            countWrite();
        close();
    }
}

bool LockFile::awaitEarlierWriter() const {
    // Under the lock held now no other run writes; a temporary file there
    // is the file of a run that held a lock file which stood at the name
    // before (removed, emptied, or replaced by another file, a copy of this
    // one with any count among them), past its last look at its lock and
    // renaming its version into place, or one a killed writer left. Its
    // writer is waited for; whichever it was, the version this run holds
    // vouches for nothing now, and the latest is read before a change.
    return !shared_ && platform::WaitForWriter(temporaryName(hostFile()));
}

void LockFile::unlock() {
    file_.unlock();
    locked_ = false;
    if (!kStoreSystem.keepsLockFileOpen)
        close();
}

void LockFile::close() {
    file_.close();
    locked_ = false;
}

bool LockFile::namedNow(StoreFacts* named) const {
    return !platform::FactsAt(path_, Links::NotFollowed, named) &&
           named->stamp.identity() == identity_;
}

LockFileFound LockFile::judgeName(const StoreFacts& opened, StoreFacts* named,
                                  std::string* why) const {
    // Where the name and the file's names are answered at once, a name that
    // passes is looked at again once a change of the folder's names under
    // way has ended: an unlink caught halfway shows the name still leading
    // to a file that no longer counts it. (Elsewhere the change time, which
    // that unlink moved, has told already.)
    const LockFileFound found = lookAtName(opened, named, why);
    if (found != LockFileFound::Own || !kStoreSystem.namesFactsAtOnce)
        return found;
    platform::LetNameChangesEnd(path_);
    return lookAtName(opened, named, why);
}

LockFileFound LockFile::lookAtName(const StoreFacts& opened, StoreFacts* named,
                                   std::string* why) const {
    why->clear();
    if (platform::FactsAt(path_, Links::NotFollowed, named) ||
        !(named->stamp.identity() == opened.stamp.identity()))
        return LockFileFound::Removed;
    const LockFileFound found = judgeLockFile(*named, why);
    const bool moved = !kStoreSystem.namesFactsAtOnce && named->changed != opened.changed;
    return found == LockFileFound::Own && moved ? LockFileFound::Removed : found;
}

std::optional<uint64_t> LockFile::countNow() const {
    const std::optional<uint64_t> open = count();
    if (open || kStoreSystem.keepsLockFileOpen)
        return open;
    return platform::LockHandle::countAt(path_);
}

void LockFile::countWrite() {
    const std::optional<uint64_t> count = file_.count();
    if (count && !shared_)
        file_.setCount(*count != kNoCount ? *count + 1 : freshCount());
}

void LockFile::follow() {
    StoreFacts named;
    if (!locked_ && file_.isOpen() && (!namedNow(&named) || file_.countAdrift(named))) {
        std::string ignored;
        (void)reopen(&ignored);
    }
}

std::string LockFile::whyLost() const {
    const bool held =
        locked_ && file_.isOpen() && platform::NamesFileNow(path_, Links::NotFollowed, identity_);
    return held ? std::string() : kLockLost;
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

bool HostFileCopy::read(const std::string& path) {
    // Stamped and read through one open, which then holds the version where
    // the system holds versions. A FIFO opens without waiting for a writer,
    // and is refused. The write count is read first: the version read is
    // the one it names or a later one, never an earlier.
    const std::optional<uint64_t> count = lockFile_.countNow();
    platform::StoreFile file;
    StoreFailure failed = platform::StoreFile::openToRead(path, &file);
    if (failed.kind == StoreFailure::Kind::Missing)
        return false;
    if (failed)
        cannotRead(path, failed.why());
    StoreFacts facts;
    if ((failed = file.facts(&facts)))
        cannotRead(path, failed.why());
    if (!facts.regular)
        cannotRead(path, kNotRegularFile);
    std::string text;
    if ((failed = readWithin(path, [&] { return file.readAll(facts.stamp.size, &text); })))
        cannotRead(path, failed.why());
    keep(std::move(file), facts.stamp, count);
    text_ = std::move(text);
    return true;
}

namespace {

// Takes back the temporary file `temporary` this writer made (`made`)
// while it holds `lock`. A run whose lock was lost leaves the name alone:
// it may be the temporary file of the run that holds the lock now, which
// takes back whatever this run left there.
void removeTemporary(const std::string& temporary, const FileStamp& made, const LockFile& lock) {
    StoreFacts named;
    if (lock.whyLost().empty() && !platform::FactsAt(temporary, Links::NotFollowed, &named) &&
        named.stamp.identity() == made.identity())
        (void)platform::RemoveFile(temporary);
}

// Makes the temporary file afresh, with the permissions of `replaced`, and
// takes its writer's lock. Whatever stands at its name goes first (a
// killed writer's file, or one a run that lost its lock left there), so no
// FIFO or link left there can take the text, once no run holds its
// writer's lock any more. A run whose lock was lost touches nothing: the
// file there may be the one the run that holds the lock now is writing.
platform::StoreFile createTemporary(const std::string& temporary, const FileStamp& replaced,
                                    const LockFile& lock) {
    refuseIfLost(lock);
    // A run that lost its lock just after its last look may make a file at
    // the name again meanwhile, a few times at most.
    constexpr int kTries = 8;
    platform::StoreFile file;
    StoreFailure failed = platform::StoreFile::makeNew(temporary, replaced, &file);
    for (int tries = 1; failed.kind == StoreFailure::Kind::Exists && tries < kTries; ++tries) {
        platform::WaitForWriter(temporary);
        refuseIfLost(lock);
        failed = platform::RemoveFile(temporary);
        if (!failed || failed.kind == StoreFailure::Kind::Missing)
            failed = platform::StoreFile::makeNew(temporary, replaced, &file);
    }
    if (!failed)
        failed = file.takeWriterLock();
    if (failed)
        refuse(temporary, "write", reasonOf(failed));
    return file;
}

// Writes `text` to the temporary file and renames it over `path` (see
// HostFileCopy::write) while `lock` is still held. The new version keeps
// the permissions, owner and group of the one it replaces (`replaced`, the
// latest as the caller holds it) where the system keeps them: a host file
// its owner made private stays private, whatever the mask, and stays its
// owner's. Answers the new version: held open through the file that wrote
// it where the system holds versions, and its stamp.
platform::StoreFile writeNewVersion(const std::string& path, const std::string& text,
                                    const FileStamp& replaced, const LockFile& lock,
                                    FileStamp* stamp) {
    const std::string temporary = temporaryName(path);
    platform::StoreFile file = createTemporary(temporary, replaced, lock);
    StoreFacts written;
    // A file given up is taken back before its writer's lock goes, so that
    // a run waiting for the lock never meets it.
    const auto fail = [&](const std::string& name, const char* what, const std::string& why) {
        if (!file.facts(&written))
            removeTemporary(temporary, written.stamp, lock);
        file.close();
        refuse(name, what, why);
    };
    StoreFailure failed;
    if (replaced.exists)
        failed = file.keepModeOf(replaced);
    if (!failed)
        failed = file.writeAll(text);
    if (failed)
        fail(temporary, "write", failed.why());
    // The writer's lock is held through the rename: a run that took a lock
    // file made after this run's was removed waits for it before it reads
    // (LockFile::lock), so that it reads this version, not the one before.
    const std::string lost = lock.whyLost();
    if (!lost.empty())
        fail(lock.path(), "lock", lost);
    if ((failed = platform::RenameOver(temporary, path)))
        fail(path, "replace", failed.why());
    file.releaseWriterLock();
    (void)file.facts(&written);
    // The new version's stamp as the system tells it now that it has its
    // name: through the file that wrote it where the system holds versions;
    // elsewhere (a file held open cannot be renamed over there) by the
    // name once the file is closed, with the identity it was written with.
    *stamp = written.stamp;
    if (!kStoreSystem.holdsVersions) {
        file.close();
        *stamp = platform::StampAt(path);
        stamp->device = written.stamp.device;
        stamp->inode = written.stamp.inode;
    }
    return file;
}

}  // namespace

void HostFileCopy::write(const std::string& path, std::string text) {
    // Until the new version is there, the copy does not vouch for the file.
    stale_ = true;
    const std::string why = whyNot(platform::RightToReplace(path, stamp_));
    if (!why.empty())
        refuse(path, "change", why);
    if (lockFile_.shared())
        cannotLock(lockFile_.path(), lockFile_.whyShared());
    FileStamp stamp;
    platform::StoreFile file = writeNewVersion(path, text, stamp_, lockFile_, &stamp);
    // Under the lock this copy was the latest version, and now is again.
    lockFile_.countWrite();
    keep(std::move(file), stamp, lockFile_.count());
    countSeen_ = lockFile_.writes();
    text_ = std::move(text);
}

void HostFileCopy::keep(platform::StoreFile file, const FileStamp& stamp,
                        std::optional<uint64_t> count) {
    held_ = kStoreSystem.holdsVersions ? std::move(file) : platform::StoreFile();
    stamp_ = stamp;
    stale_ = false;
    writersKnown_ = lockFile_.writersMet();
    // A count of 0 names no version.
    versionCount_ = count != kNoCount ? count : std::nullopt;
}

platform::FileIdentity HostFileCopy::held() const {
    return stamp_.identity();
}

bool HostFileCopy::writable(const std::string& path) const {
    return !lockFile_.shared() && whyNot(platform::RightToReplace(path, stamp_)).empty();
}

void HostFileCopy::countWrites(const std::string& path) {
    refuseUnlessFileOrNothing(path);
    lockFile_.open(path);
    countSeen_ = lockFile_.writes();
    stamped_ = std::chrono::steady_clock::now();
}

bool HostFileCopy::countVouches() const {
    return versionCount_ && lockFile_.counting() && lockFile_.writes() == *versionCount_;
}

bool HostFileCopy::trusted() const {
    return !stale_ && writersKnown_ == lockFile_.writersMet();
}

bool HostFileCopy::countAgrees() const {
    if (!versionCount_)
        return true;
    const std::optional<uint64_t> now = lockFile_.countNow();
    return !now || *now == *versionCount_;
}

bool HostFileCopy::current(const std::string& path) const {
    // A version held open keeps its identity, which no other file can have
    // meanwhile: its stamp tells it from every other. One that is not held
    // may share its stamp with a later version (of the same size, written
    // within one step of the file system's clock, given its number again):
    // a write counted since it was read or written tells, asked only of a
    // stamp that is unchanged.
    if (!trusted() || platform::IdentifiedStampAt(path) != stamp_)
        return false;
    return kStoreSystem.holdsVersions || countAgrees();
}

bool HostFileCopy::latest(const std::string& path) const {
    // A version that is not held open may share its identity with a later
    // one (FAT gives the number of a name's place in its folder; the
    // system may give a freed number again): only the count says that no
    // run wrote since.
    return current(path) && (kStoreSystem.holdsVersions || countVouches());
}

bool HostFileCopy::followed(const std::string& path) {
    const auto now = std::chrono::steady_clock::now();
    const bool recent = now - stamped_ < kStampInterval;
    // The count vouches while it counts nothing new and the stamp was
    // checked a moment ago; it is read before the stamp, so that a write
    // counted after it is seen by the next call.
    if (recent && trusted()) {
        const std::optional<uint64_t> count = lockFile_.count();
        if (count && *count == countSeen_)
            return true;
    }
    // Where the identity costs an open, the size and write time vouch for
    // a moment, and the identity is asked once kStampInterval has passed.
    if (recent && !kStoreSystem.stampCarriesIdentity) {
        FileStamp seen = platform::StampAt(path);
        seen.device = stamp_.device;
        seen.inode = stamp_.inode;
        return trusted() && seen == stamp_;
    }
    // Whatever happened to the lock file meanwhile, its count is followed
    // again from here; the stamp tells what it did not count.
    lockFile_.follow();
    countSeen_ = lockFile_.writes();
    stamped_ = now;
    return current(path);
}

std::string localHostName() {
    const std::string name = platform::MachineName();
    if (name.empty())
        return "kivrahost";
    return name.substr(0, name.find('.'));
}

}  // namespace emulator
