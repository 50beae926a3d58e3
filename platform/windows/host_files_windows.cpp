// The files of the machine on Windows: the wide-character calls, with the
// system's own error codes.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/host_files.h"
#include "platform/windows/file_identity.h"
#include "platform/windows/wide_text.h"

namespace platform {

namespace {

// The most one read call is asked for; larger reads take several.
constexpr DWORD kMaxReadChunk = 1u << 30;

}  // namespace

std::FILE* OpenFile(const char* path, const char* mode) {
    return _wfopen(SystemPath(path).c_str(), WideOfUtf8(mode).c_str());
}

bool IdentityOf(const char* path, FileIdentity* identity) {
    HANDLE file = CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    OpenFileFacts facts;
    const bool known = FactsOf(file, &facts) && facts.disk;
    CloseHandle(file);
    if (known)
        *identity = facts.identity;
    return known;
}

std::FILE* OpenFileAnew(const char* path, const RefusedFile& refused) {
    // Opened without cutting it; cut once it is known to be no refused file.
    // One made through a link to a refused file that was not there is taken
    // back.
    HANDLE file =
        CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return nullptr;
    }
    const bool made = GetLastError() != ERROR_ALREADY_EXISTS;
    OpenFileFacts facts;
    const bool known = FactsOf(file, &facts) && facts.disk;
    FileIdentity identity = facts.identity;
    const std::wstring finalPath = known ? FinalPathOf(file) : std::wstring();
    identity.path = Utf8OfWide(finalPath);
    const bool refusedFile = known && refused && refused(identity);
    if (!known || refusedFile || !SetEndOfFile(file)) {
        CloseHandle(file);
        if (refusedFile && made && !finalPath.empty())
            (void)DeleteFileW(SystemPath(identity.path).c_str());
        errno = EACCES;
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* opened = _fdopen(fd, "wb");
    if (opened == nullptr) {
        const int failed = errno;  // the caller's reason, which the close must not change
        _close(fd);
        errno = failed;
    }
    return opened;
}

uint32_t GetFileSize(const char* path, int64_t* size) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data))
        return GetLastError();
    // A folder has no bytes of its own.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *size = 0;
        return kErrorSuccess;
    }
    *size =
        static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    return kErrorSuccess;
}

FileReader::FileReader(const char* path) {
    // Others may read, write, rename or delete the file meanwhile, as the
    // C runtime lets them.
    HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        openError_ = GetLastError();
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileReader::~FileReader() {
    if (handle_ != -1)
        (void)CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

uint32_t FileReader::readSome(void* data, std::size_t size, std::size_t* got) {
    *got = 0;
    if (handle_ == -1)
        return kErrorInvalidHandle;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, kMaxReadChunk));
    DWORD n = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), data, chunk, &n, nullptr)) {
        const DWORD error = GetLastError();
        // A pipe whose writer has gone has ended.
        return error == ERROR_BROKEN_PIPE ? kErrorSuccess : error;
    }
    *got = n;
    return kErrorSuccess;
}

bool FileReader::rewind() {
    const auto file = reinterpret_cast<HANDLE>(handle_);
    LARGE_INTEGER start{};
    return handle_ != -1 && GetFileType(file) == FILE_TYPE_DISK &&
           SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

}  // namespace platform
