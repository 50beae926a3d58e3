// The system facts the command shell asks of the OS layer: the data folder
// of the audit log, the host name, the OS description and the
// administrator check.
#include <cstdio>
#include <cstring>
#include <string>

#include "api/bytes.h"
#include "api/os/os_layer.h"

namespace {

// SHCreateDirectory results that mean the folder is there.
bool FolderExists(int result) {
    // A result of zero or either of the two already-exists codes counts as success, so a folder
    // that is already there is used as it is and does not trigger the fallback to the drive root.
    return result == 0 || result == static_cast<int>(platform::kErrorFileExists) ||
           result == static_cast<int>(platform::kErrorAlreadyExists);
}

// The root of the Windows directory's drive; "" when Windows cannot say.
void WindowsRoot(char* path) {
    // Fills a caller's buffer of at least platform::kMaxPath bytes; every failure path leaves it
    // as "" so that callers can test the first byte.
    platform::HostSystem& host = platform::Host();
    path[0] = '\0';
    // A zero return from getWindowsDirectory is taken as failure, and the buffer is cleared again
    // so that the caller sees the empty result it tests for.
    if (host.getWindowsDirectory(path, platform::kMaxPath) == 0) {
        path[0] = '\0';
        return;
    }
    // Forcing the last byte to NUL bounds the text before pathStripToRoot works on it.
    path[platform::kMaxPath - 1] = '\0';
    // A failed strip yields "" rather than the full directory path.
    if (!host.pathStripToRoot(path))
        path[0] = '\0';
}

// GetProductInfo product types of the 6.0 servers and their words.
struct ProductWords {
    uint32_t productType;
    const char* words;
};
// Looked up by exact product type. A type that is not listed adds no words, so "Server 2008 " and
// the later suffixes are still written.
constexpr ProductWords kServerProducts[] = {
    {4, "Enterprise "},
    {10, "Enterprise "},
    {6, "Business "},
    {7, "Standard "},
    {8, "Datacenter "},
    {9, "Small Business Server "},
    {11, "Starter "},
    {12, "Datacenter (Core) "},
    {13, "Standard (Core) "},
    {14, "Enterprise (Core) "},
    {17, "Web Server "},
    {18, "Cluster Server "},
    {25, "Small Business Server Premium "},
};

// GetProductInfo product types of the Vista workstations.
constexpr ProductWords kVistaProducts[] = {
    {1, "Ultimate "},
    {2, "Home Basic "},
    {3, "Home Premium "},
};

// Linear search that returns "" rather than null when no entry matches, so that the result can be
// appended to a std::string directly.
template <size_t N>
const char* WordsOf(const ProductWords (&table)[N], uint32_t productType) {
    for (const ProductWords& entry : table) {
        if (entry.productType == productType)
            return entry.words;
    }
    return "";
}

// Values compared with the productType, platformId and suiteMask fields of OsVersionInfo.
constexpr uint8_t kVerNtWorkstation = 1;
constexpr uint32_t kVerPlatformWin32Nt = 2;
constexpr uint16_t kSuiteEnterprise = 0x2;
constexpr uint16_t kSuiteDatacenter = 0x80;
constexpr uint16_t kSuitePersonal = 0x200;
constexpr uint16_t kSuiteBlade = 0x400;
constexpr uint16_t kSuiteStorageServer = 0x2000;
constexpr uint16_t kSuiteWhServer = 0x8000;

// The words that name the Windows edition (after "Windows ").
std::string EditionWords(const platform::OsVersionInfo& v, uint16_t architecture) {
    platform::HostSystem& host = platform::Host();
    const bool workstation = v.productType == kVerNtWorkstation;
    const bool amd64 = architecture == platform::kArchAmd64;
    std::string words;
    // Each branch appends words that end in a space, so that the caller can append the service
    // pack directly. A major/minor pair that matches no branch (6.1, say) leaves the words empty
    // and yields only the prefix.
    if (v.major == 6 && v.minor == 0) {
        uint32_t productType = 0;
        // A failed getProductInfo gives type 0, which matches no table entry, so only the server
        // or Vista words are written.
        if (!host.getProductInfo(6, 0, 0, 0, &productType))
            productType = 0;
        if (!workstation) {
            words += "Server 2008 ";
            words += WordsOf(kServerProducts, productType);
        } else {
            words += "Vista ";
            words += WordsOf(kVistaProducts, productType);
        }
        if (amd64)
            words += "x64 ";
        // Types 9 and 25 are the two Small Business Server entries, whose names take no trailing
        // "Edition ".
        if (productType != 9 && productType != 25)
            words += "Edition ";
    } else if (v.major == 5 && v.minor == 2) {
        if (!workstation) {
            if (v.suiteMask & kSuiteStorageServer)
                words += "Storage ";
            words += "Server 2003 ";
            if (host.getSystemMetrics(platform::kSmServerR2) != 0)
                words += "R2 ";
            // The suite checks run in priority order: a mask of 0x82 gives "Datacenter ", not
            // "Enterprise ". "Web " requires the mask to equal the blade bit exactly, not merely
            // to contain it.
            if (v.suiteMask & kSuiteDatacenter) {
                words += "Datacenter ";
            } else if (v.suiteMask & kSuiteEnterprise) {
                words += "Enterprise ";
            } else if (v.suiteMask == kSuiteBlade) {
                words += "Web ";
            } else if (v.suiteMask & kSuiteWhServer) {
                words += "Home ";
            } else {
                words += "Standard ";
            }
        } else {
            words += "XP ";
        }
        if (amd64)
            words += "x64 ";
        words += "Edition ";
    } else if (v.major == 5 && v.minor == 1) {
        words += "XP ";
        words += (v.suiteMask & kSuitePersonal) ? "Home Edition " : "Professional ";
    } else if (v.major == 5 && v.minor == 0) {
        words += "2000 ";
        // A 5.0 server with neither suite bit set gets just "2000 Server ".
        if (!workstation) {
            if (v.suiteMask & kSuiteDatacenter) {
                words += "Datacenter ";
            } else if (v.suiteMask & kSuiteEnterprise) {
                words += "Advanced ";
            }
            words += "Server ";
        } else {
            words += "Professional ";
        }
    }
    return words;
}

std::string VersionText(bool full) {
    platform::HostSystem& host = platform::Host();
    // full adds the longer prefix and the build number; the short form is the edition and service
    // pack alone.
    std::string text = full ? "Microsoft Windows " : "Windows ";
    platform::OsVersionInfo v;
    // Edition words are added only for the NT platform id; on a failed query or on another
    // platform, the bare prefix is returned.
    if (!host.getVersionEx(&v) || v.platformId != kVerPlatformWin32Nt)
        return text;
    uint16_t architecture = 0;
    // The native architecture is preferred, and the getSystemInfo value is used when it cannot be
    // read.
    if (!host.getNativeSystemInfo(&architecture))
        architecture = host.getSystemInfo();

    text += EditionWords(v, architecture);
    // The service pack text is cut to 127 characters. Because the prefix is never empty, back() is
    // safe here, and a single space is ensured so that the build part is separated.
    text += v.servicePack.substr(0, 127);
    if (text.back() != ' ')
        text += ' ';
    if (full) {
        char build[32];
        std::snprintf(build, sizeof build, "(Build %d)\n", static_cast<int>(v.build));
        text += build;
    }
    return text;
}

}  // namespace

// Writes at most platform::kMaxPath bytes to path: the common app-data folder plus subfolder, or
// the Windows drive root when that folder cannot be found, joined or created. A null path does
// nothing.
void OsLayer::GetDataFolder(const char* subfolder, char* path) {
    if (path == nullptr)
        return;
    platform::HostSystem& host = platform::Host();
    char folder[platform::kMaxPath] = {};
    if (host.getCommonAppDataFolder(folder)) {
        folder[platform::kMaxPath - 1] = '\0';
    } else {
        WindowsRoot(folder);
    }
    if (folder[0] == '\0') {
        // Windows can name no folder (not even its own directory's root):
        // none is given, rather than the subfolder alone, which would be
        // relative to whatever folder the program runs in.
        path[0] = '\0';
        return;
    }
    if (subfolder != nullptr && !host.pathAppend(folder, subfolder)) {
        // The folder and subfolder do not fit a path: fall back as for a
        // folder that cannot be created.
        WindowsRoot(folder);
    } else if (std::strlen(folder) < platform::kMaxPath &&
               !FolderExists(host.createDirectory(folder))) {
        WindowsRoot(folder);
    }
    bytes::CopyText(path, platform::kMaxPath, folder);
}

// A null or zero-sized buffer returns false with nothing written. On a failed call the name is
// emptied. size goes in and out, so bufferSize is kept for the final terminator.
bool OsLayer::QueryHostName(bool fullyQualified, uint32_t bufferSize, char* name) {
    if (name == nullptr || bufferSize == 0)
        return false;
    uint32_t size = bufferSize;
    if (!platform::Host().getComputerNameEx(fullyQualified, name, &size)) {
        name[0] = '\0';
        return false;
    }
    // The last byte is forced to NUL whatever length the call reported.
    name[bufferSize - 1] = '\0';
    return true;
}

// The text is cut to size by CopyText.
void OsLayer::GetOsVersionText(bool full, char* text, uint32_t size) {
    std::string result = VersionText(full);
    bytes::CopyText(text, size, result.c_str());
}

bool OsLayer::IsAdministrator() {
    return platform::Host().isUserAnAdmin();
}
