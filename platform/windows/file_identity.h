// What the Windows code asks of an open file: whether it is on a disk, its
// attributes, its names and its number on its volume (platform::
// FileIdentity), and the path the system gives it. Each is asked for alone:
// GetFileInformationByHandle, which answers them at once, also asks for
// the volume's serial number, which costs hundreds of microseconds a call
// under wine, and the store asks on every change. The volume is not told
// (0): the files compared lie on one volume, the host folder's.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <string>

#include "platform/host_system.h"
#include "platform/windows/wide_text.h"

namespace platform {

struct OpenFileFacts {
    bool disk = false;  // a file or folder on a disk, not a pipe or device
    DWORD attributes = 0;
    DWORD links = 0;
    uint64_t size = 0;
    FILETIME lastWrite = {};
    // The last change of the file or of its names (a link made or removed
    // moves it; under wine it is the POSIX system's change time).
    int64_t changed = 0;
    FileIdentity identity;
};

// The facts of an open file; false when the system cannot tell them. A
// pipe or device answers with `disk` false and nothing more.
inline bool FactsOf(HANDLE file, OpenFileFacts* facts) {
    facts->disk = GetFileType(file) == FILE_TYPE_DISK;
    if (!facts->disk)
        return true;
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    FILE_INTERNAL_INFORMATION internal;
    IO_STATUS_BLOCK status;
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
        NtQueryInformationFile(file, &status, &internal, sizeof internal,
                               FileInternalInformation) != 0)
        return false;
    facts->attributes = basic.FileAttributes;
    facts->links = standard.NumberOfLinks;
    facts->size = static_cast<uint64_t>(standard.EndOfFile.QuadPart);
    facts->lastWrite.dwLowDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart);
    facts->lastWrite.dwHighDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart >> 32);
    facts->changed = basic.ChangeTime.QuadPart;
    facts->identity = FileIdentity{0, static_cast<uint64_t>(internal.IndexNumber.QuadPart), {}};
    return true;
}

// The path the system gives an open file: links and junctions followed,
// without the "\\?\" (or "\\?\UNC\") it puts in front; empty when it
// cannot tell.
inline std::wstring FinalPathOf(HANDLE file) {
    constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    // Asked once into room for most paths (each call is a round trip to
    // the system), and once more with the room a longer path asks for.
    std::wstring path(MAX_PATH + 1, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, &path[0], MAX_PATH + 1, kFlags);
    if (length > MAX_PATH) {
        const DWORD size = length;
        path.assign(size, L'\0');
        length = GetFinalPathNameByHandleW(file, &path[0], size, kFlags);
        if (length >= size)
            return std::wstring();
    }
    if (length == 0)
        return std::wstring();
    path.resize(length);
    const std::wstring unc = L"\\\\?\\UNC\\";
    const std::wstring local = L"\\\\?\\";
    if (path.compare(0, unc.size(), unc) == 0)
        return L"\\\\" + path.substr(unc.size());
    if (path.compare(0, local.size(), local) == 0)
        return path.substr(local.size());
    return path;
}

}  // namespace platform
