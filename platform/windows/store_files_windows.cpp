// A store's files on Windows: the wide-character calls, without the
// long-path prefix (the program is long-path aware). A file held open
// cannot be renamed over, so no version is held; the lock file is opened
// for each lock, and its count read and written through it under the lock.
// A passing holder of a file (another run's unlocked read, an indexer, a
// virus scanner) is waited out (passing_holders.h).
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/store_files.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/passing_holders.h"
#include "platform/windows/system_message.h"
#include "platform/windows/wide_text.h"

namespace platform {

const StoreSystem kStoreSystem = {/*holdsVersions=*/false, /*keepsLockFileOpen=*/false,
                                  /*stampCarriesIdentity=*/false, /*namesFactsAtOnce=*/false};

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The system's text of a Windows error and its number:
// "Access is denied. (Windows error 5)".
std::string ReasonOf(DWORD code) {
    const std::string message = SystemMessage(code);
    const std::string number = "Windows error " + std::to_string(code);
    return message.empty() ? number : message + " (" + number + ")";
}

// The failure of the call that just failed with `code`.
StoreFailure FailureOf(DWORD code) {
    StoreFailure failure;
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            failure.kind = StoreFailure::Kind::Missing;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            failure.kind = StoreFailure::Kind::Exists;
            break;
        case ERROR_ACCESS_DENIED:
            failure.kind = StoreFailure::Kind::Denied;
            break;
        default:
            failure.kind = StoreFailure::Kind::Other;
    }
    failure.error = code;
    return failure;
}

StoreFailure LastFailure() {
    return FailureOf(GetLastError());
}

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Opens an existing file or folder (a folder, so that it can be told from
// a file); a FIFO or device opens too and is told by its type. With
// `links` NotFollowed, a link or junction is opened itself.
HANDLE OpenExisting(const std::string& path, DWORD access, Links links) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS |
                        (links == Links::NotFollowed ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    return CreateFileW(WideOfUtf8(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

FileStamp StampOf(uint64_t size, const FILETIME& lastWrite) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = size;
    const uint64_t ticks = (uint64_t{lastWrite.dwHighDateTime} << 32) | lastWrite.dwLowDateTime;
    stamp.modified = static_cast<int64_t>(ticks) * 100;
    return stamp;
}

// The facts of an open file. One the system tells nothing of, or a pipe or
// device, is no regular file of a name, and has no stamp.
StoreFacts FactsOfOpen(HANDLE file) {
    StoreFacts facts;
    facts.links = 1;
    OpenFileFacts open;
    if (!FactsOf(file, &open) || !open.disk)
        return facts;
    facts.regular = (open.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    facts.link = (open.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.links = open.links;
    facts.stamp = StampOf(open.size, open.lastWrite);
    facts.stamp.inode = open.identity.file;
    facts.changed = open.changed * 100;  // from 100-nanosecond ticks
    return facts;
}

// The most one write call is asked for.
constexpr DWORD kMaxChunk = 1u << 20;

// Where a writer's lock lies: one byte far past any end a file reaches,
// where the Linux build takes it too.
OVERLAPPED WriterLockAt() {
    OVERLAPPED at = {};
    at.Offset = 0;
    at.OffsetHigh = 0x7ffffffe;
    return at;
}

}  // namespace

std::string StoreFailure::why() const {
    return ReasonOf(error);
}

StoreFailure FactsAt(const std::string& path, Links links, StoreFacts* facts) {
    HANDLE file = OpenExisting(path, FILE_READ_ATTRIBUTES, links);
    if (file == INVALID_HANDLE_VALUE)
        return LastFailure();
    *facts = FactsOfOpen(file);
    CloseHandle(file);
    return StoreFailure{};
}

bool NamesFileNow(const std::string& path, Links links, const FileIdentity& file) {
    StoreFacts facts;
    return !FactsAt(path, links, &facts) && facts.stamp.identity() == file;
}

// Never needed here: a name is judged by the file's change time as well
// (kStoreSystem's namesFactsAtOnce is false), which an unlink under way has
// moved already.
void LetNameChangesEnd(const std::string&) {}

FileStamp StampAt(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WideOfUtf8(path).c_str(), GetFileExInfoStandard, &data))
        return FileStamp{};
    return StampOf((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, data.ftLastWriteTime);
}

FileStamp IdentifiedStampAt(const std::string& path) {
    StoreFacts facts;
    return FactsAt(path, Links::Followed, &facts) ? FileStamp{} : facts.stamp;
}

ChangeRight RightToChange(const std::string& path) {
    // A passing holder that shares nothing says nothing of the user's
    // rights.
    const std::wstring wide = WideOfUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ChangeRight{};
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ChangeRight{ChangeRight::Kind::ReadOnly, StoreFailure{}};
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return ChangeRight{};
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED)
        return ChangeRight{};
    return ChangeRight{ChangeRight::Kind::Denied, FailureOf(error)};
}

ChangeRight RightToReplace(const std::string& path, const FileStamp&) {
    // One marked read-only is never replaced (the system would refuse the
    // rename on some machines and not on others).
    const DWORD attributes = GetFileAttributesW(WideOfUtf8(path).c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return readOnly ? ChangeRight{ChangeRight::Kind::ReadOnly, StoreFailure{}} : ChangeRight{};
}

std::optional<uint32_t> ThisUser() {
    return std::nullopt;
}

void StoreFile::close() {
    if (handle_ != -1)
        CloseHandle(HandleOf(handle_));
    handle_ = -1;
}

StoreFailure StoreFile::openToRead(const std::string& path, StoreFile* file) {
    // Opened so that another run can replace the file meanwhile; a file
    // being replaced just now is opened again.
    const HANDLE opened = OpenPastHolders(
        WideOfUtf8(path), [&] { return OpenExisting(path, GENERIC_READ, Links::Followed); });
    if (opened == INVALID_HANDLE_VALUE)
        return LastFailure();
    file->close();
    file->handle_ = reinterpret_cast<std::intptr_t>(opened);
    return StoreFailure{};
}

StoreFailure StoreFile::makeNew(const std::string& path, const FileStamp&, StoreFile* file) {
    // A passing reader may still hold a file a killed writer left there.
    // Others may open the new one only to wait for its writer's lock, and
    // it may be renamed while it is open.
    const std::wstring wide = WideOfUtf8(path);
    const HANDLE created = OpenPastHolders(wide, [&] {
        return CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    if (created == INVALID_HANDLE_VALUE)
        return LastFailure();
    file->close();
    file->handle_ = reinterpret_cast<std::intptr_t>(created);
    return StoreFailure{};
}

StoreFailure StoreFile::facts(StoreFacts* facts) const {
    *facts = FactsOfOpen(HandleOf(handle_));
    return StoreFailure{};
}

StoreFailure StoreFile::readAll(uint64_t size, std::string* text) {
    text->reserve(static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX)));
    char chunk[65536];
    while (true) {
        DWORD got = 0;
        if (!ReadFile(HandleOf(handle_), chunk, sizeof chunk, &got, nullptr))
            return LastFailure();
        if (got == 0)
            return StoreFailure{};
        text->append(chunk, got);
    }
}

StoreFailure StoreFile::writeAll(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, kMaxChunk));
        DWORD written = 0;
        if (!WriteFile(HandleOf(handle_), text.data() + done, chunk, &written, nullptr))
            return LastFailure();
        if (written == 0)
            return FailureOf(ERROR_WRITE_FAULT);
        done += written;
    }
    return StoreFailure{};
}

StoreFailure StoreFile::keepModeOf(const FileStamp&) {
    return StoreFailure{};
}

StoreFailure StoreFile::takeWriterLock() {
    OVERLAPPED at = WriterLockAt();
    if (!LockFileEx(HandleOf(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at))
        return LastFailure();
    return StoreFailure{};
}

void StoreFile::releaseWriterLock() {
    OVERLAPPED at = WriterLockAt();
    UnlockFileEx(HandleOf(handle_), 0, 1, 0, &at);
}

bool WaitForWriter(const std::string& path) {
    HANDLE file = OpenExisting(path, GENERIC_READ, Links::NotFollowed);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED at = WriterLockAt();
    const bool regular = FactsOfOpen(file).regular;
    if (regular && LockFileEx(file, 0, 0, 1, 0, &at))
        UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    return regular;
}

StoreFailure RenameOver(const std::string& from, const std::string& to) {
    // A passing reader of the file (or of the new version, just written)
    // holds the rename back for a moment.
    const std::wstring wideFrom = WideOfUtf8(from);
    const std::wstring wideTo = WideOfUtf8(to);
    const bool replaced = RetryPastHolders(wideTo, [&] {
        return MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
    return replaced ? StoreFailure{} : LastFailure();
}

namespace {

// Whether the file open as `file` (`facts`) is what stands at the name
// `path` itself: a link or junction opened itself, or a file whose path,
// as the system gives it, is that name in its folder's. Wine follows a
// link of the POSIX system whatever it is asked, and the file it opens
// then has another path. A path the system cannot tell leaves the open as
// the only check.
bool OpenedItself(HANDLE file, const OpenFileFacts& facts, const std::wstring& path) {
    if ((facts.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;
    const size_t separator = path.find_last_of(L"\\/");
    const std::wstring final = FinalPathOf(file);
    if (final.empty() || separator == std::wstring::npos)
        return true;
    HANDLE folder = CreateFileW(path.substr(0, separator + 1).c_str(), 0, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return true;
    std::wstring named = FinalPathOf(folder);
    CloseHandle(folder);
    if (named.empty())
        return true;
    if (named.back() != L'\\')
        named += L'\\';
    named += path.substr(separator + 1);
    return CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), named.c_str(),
                                static_cast<int>(named.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

StoreFailure RemoveFile(const std::string& path) {
    // The name itself is opened to be removed: never a file a link there
    // leads to (see OpenedItself), which is left as it is (a Link failure),
    // nor a folder.
    const std::wstring wide = WideOfUtf8(path);
    const HANDLE opened = OpenPastHolders(wide, [&] {
        return CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                           nullptr);
    });
    if (opened == INVALID_HANDLE_VALUE)
        return LastFailure();
    OpenFileFacts facts;
    StoreFailure failure;
    if (!FactsOf(opened, &facts)) {
        failure = LastFailure();
    } else if (facts.disk && (facts.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        failure = FailureOf(ERROR_ACCESS_DENIED);
    } else if (facts.disk && !OpenedItself(opened, facts, wide)) {
        failure.kind = StoreFailure::Kind::Link;
        failure.error = ERROR_ACCESS_DENIED;
    } else {
        FILE_DISPOSITION_INFO gone = {TRUE};
        if (!SetFileInformationByHandle(opened, FileDispositionInfo, &gone, sizeof gone))
            failure = LastFailure();
    }
    CloseHandle(opened);
    return failure;
}

// An open lock file: its handle, whether it may be written, and, while it
// is locked, the count as read and written under the lock.
struct LockHandle::Open {
    HANDLE file = INVALID_HANDLE_VALUE;
    bool writable = false;
    bool locked = false;
    uint64_t count = 0;

    ~Open() { CloseHandle(file); }
};

LockHandle::LockHandle() = default;
LockHandle::LockHandle(std::unique_ptr<Open> open) : open_(std::move(open)) {}
LockHandle::~LockHandle() = default;
LockHandle::LockHandle(LockHandle&& other) noexcept = default;
LockHandle& LockHandle::operator=(LockHandle&& other) noexcept = default;

LockHandle::Opened LockHandle::open(const std::string& path, bool make, const HandOver*) {
    // A link or junction at its name is opened itself, not followed. A
    // passing reader that shares no writing holds the open back for a
    // moment. Where this user may not write it, it is opened for reading.
    Opened opened;
    const std::wstring wide = WideOfUtf8(path);
    constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool writable = false;
    (void)RetryPastHolders(wide, [&] {
        file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                           make ? OPEN_ALWAYS : OPEN_EXISTING, kFlags, nullptr);
        writable = file != INVALID_HANDLE_VALUE;
        if (writable || GetLastError() != ERROR_ACCESS_DENIED)
            return writable;
        opened.notWritable = FailureOf(ERROR_ACCESS_DENIED);
        file = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, kFlags,
                           nullptr);
        SetLastError(ERROR_ACCESS_DENIED);
        return file != INVALID_HANDLE_VALUE;
    });
    if (file != INVALID_HANDLE_VALUE) {
        auto open = std::make_unique<Open>();
        open->file = file;
        open->writable = writable;
        opened.file = LockHandle(std::move(open));
        if (writable)
            opened.notWritable = StoreFailure{};
        return opened;
    }
    opened.failure = LastFailure();
    // A file this user may neither write nor read; a folder there is no
    // lock file, whatever it lets this user do.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (opened.failure.kind == StoreFailure::Kind::Denied && !folder)
        opened.notWritable = opened.failure;
    else
        opened.notWritable = StoreFailure{};
    return opened;
}

void LockHandle::close() {
    count_ = CountView();
    open_.reset();
}

StoreFailure LockHandle::facts(StoreFacts* facts) const {
    *facts = FactsOfOpen(open_->file);
    return StoreFailure{};
}

void LockHandle::followCount(const StoreFacts&) {}

StoreFailure LockHandle::lock(bool shared) {
    OVERLAPPED at = {};
    if (!LockFileEx(open_->file, shared ? 0 : LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at))
        return LastFailure();
    // The count at the file's start, read through the handle that holds
    // the lock (0 while it holds none).
    uint64_t count = 0;
    DWORD got = 0;
    OVERLAPPED start = {};
    if (!ReadFile(open_->file, &count, sizeof count, &got, &start) || got != sizeof count)
        count = 0;
    open_->count = count;
    open_->locked = true;
    count_.at = &open_->count;
    return StoreFailure{};
}

void LockHandle::unlock() {
    if (open_ == nullptr)
        return;
    OVERLAPPED at = {};
    UnlockFileEx(open_->file, 0, 1, 0, &at);
    open_->locked = false;
    count_ = CountView();
}

void LockHandle::setCount(uint64_t count) {
    if (open_ == nullptr || !open_->locked || !open_->writable)
        return;
    DWORD written = 0;
    OVERLAPPED start = {};
    if (WriteFile(open_->file, &count, sizeof count, &written, &start) && written == sizeof count)
        open_->count = count;
}

std::optional<uint64_t> LockHandle::countAt(const std::string& path) {
    // Opened to read, sharing everything: a run that locks, writes or
    // removes the file meanwhile is not held back.
    HANDLE file =
        CreateFileW(WideOfUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    uint64_t count = 0;
    DWORD got = 0;
    OVERLAPPED start = {};
    const bool read = ReadFile(file, &count, sizeof count, &got, &start) != FALSE;
    // A file that holds nothing answers its end at once.
    const bool empty = !read && GetLastError() == ERROR_HANDLE_EOF;
    CloseHandle(file);
    if (!read && !empty)
        return std::nullopt;
    return got == sizeof count ? count : 0;
}

bool LockHandle::countAdrift(const StoreFacts&) const {
    return false;
}

}  // namespace platform
