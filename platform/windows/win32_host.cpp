/*
 * The Windows side of the host seam: device enumeration and removal through SetupAPI, device I/O,
 * registry keys below HKEY_LOCAL_MACHINE, shell folders and paths, and system information. Each
 * handle it hands out is the system's handle cast to a seam type and recorded in an Owners map
 * that owns it. Later calls look the value up there, an unknown value fails with
 * ERROR_INVALID_HANDLE, and whatever is still open is closed when the host is destroyed. A
 * DeviceInfo filled by getDeviceInterfaceDetail or enumDeviceInfo is what the per-device calls use
 * to find SetupAPI's record again. Most calls leave the system's last error in lastError_ for
 * getLastError, while the registry calls return their status instead.
 */
#include "platform/windows/win32_host.h"

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <cfgmgr32.h>
#include <setupapi.h>
#include <shlobj.h>
#include <shlwapi.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <map>
#include <utility>

#include "platform/host_files.h"
#include "platform/windows/wide_text.h"

namespace platform {

// The seam's constants must equal the Windows values, because they are passed to and from the
// system unconverted; a mismatch stops the build here instead of giving wrong results at run time.
static_assert(kMaxPath == MAX_PATH, "path buffers are MAX_PATH bytes");
static_assert(sizeof(OSVERSIONINFOEXA) == 156, "the extended version structure");
static_assert(kErrorNoMoreItems == ERROR_NO_MORE_ITEMS &&
                  kErrorInvalidHandle == ERROR_INVALID_HANDLE &&
                  kErrorInsufficientBuffer == ERROR_INSUFFICIENT_BUFFER &&
                  kErrorAlreadyExists == ERROR_ALREADY_EXISTS &&
                  kErrorFileExists == ERROR_FILE_EXISTS,
              "the seam's error codes are Windows' own");
// Flags read by getDeviceInstallFlags are handed back as Windows set them, so the seam's names for
// them must match bit for bit.
static_assert(kDiNeedRestart == DI_NEEDRESTART && kDiNeedReboot == DI_NEEDREBOOT,
              "device install flags");
static_assert(kSmServerR2 == SM_SERVERR2, "GetSystemMetrics index");
static_assert(kArchAmd64 == PROCESSOR_ARCHITECTURE_AMD64 &&
                  kArchIa64 == PROCESSOR_ARCHITECTURE_IA64 &&
                  kArchIntel == PROCESSOR_ARCHITECTURE_INTEL,
              "processor architectures");

namespace {

// The detail buffer holds the cbSize field and the interface path.
constexpr DWORD kDetailBufferSize = 208;
// FormatMessageA fills at most this many characters.
constexpr DWORD kMessageBufferSize = 1024;

// The device interface classes, by their interface class GUIDs.
constexpr GUID kStoragePortInterface = {
    0x2ACCFE60, 0xC130, 0x11D2, {0xB0, 0x82, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};
constexpr GUID kDiskInterface = {
    0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};
constexpr GUID kVolumeInterface = {
    0x53F5630D, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

// Maps the seam's class to the GUID passed to SetupAPI. StoragePort and any value not listed fall
// through to the storage port interface.
const GUID& interfaceGuid(InterfaceClass cls) {
    switch (cls) {
        case InterfaceClass::Disk:
            return kDiskInterface;
        case InterfaceClass::Volume:
            return kVolumeInterface;
        case InterfaceClass::StoragePort:
            break;
    }
    return kStoragePortInterface;
}

// An entry of a system library; null when the library or the entry is
// missing.
template <typename Fn>
Fn systemFunction(const char* library, const char* name) {
    // The library is loaded on each call, and each LATE_BOUND site calls this only once because it
    // keeps the result.
    HMODULE module = LoadLibraryA(library);
    if (module == nullptr)
        return nullptr;
    // A missing entry gives null, which the cast keeps as null.
    FARPROC proc = GetProcAddress(module, name);
    // The detour through a plain function pointer type keeps the cast explicit.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

// A function of kernel32 that older Windows versions lack.
template <typename Fn>
Fn kernel32Function(const char* name) {
    // Unlike boundFunction, a missing entry here only gives null, so callers can report that the
    // call is not available.
    return systemFunction<Fn>("kernel32.dll", name);
}

// The system libraries beyond kernel32 and advapi32 (device setup, the
// shell and its path helpers, user32) are bound at the first call into
// them, not when the program starts: a run against the emulated host never
// loads them, and under wine loading them is half the cost of starting. On
// Windows they are always there; an entry that is missing stops the
// program, as the loader would have.
constexpr char kSetupApi[] = "setupapi.dll";
constexpr char kShell32[] = "shell32.dll";
constexpr char kShlwapi[] = "shlwapi.dll";
constexpr char kUser32[] = "user32.dll";

// Used by LATE_BOUND; a null entry ends the program with exit status 1, so callers never check for
// null.
template <typename Fn>
Fn boundFunction(const char* library, const char* name) {
    Fn function = systemFunction<Fn>(library, name);
    if (function == nullptr) {
        // Through the stream, which writes out what standard output holds
        // first: exit leaves no destructor to do it.
        std::cerr << "cannot find " << name << " in " << library << std::endl;
        std::exit(1);
    }
    return function;
}

// Each use expands to its own lambda, so each call site has its own static: the library is loaded
// and the entry found at that site's first call, and C++ makes that first initialisation happen
// once even across threads.
#define LATE_BOUND(library, function)                                                       \
    ([] {                                                                                   \
        static const auto bound = boundFunction<decltype(&::function)>(library, #function); \
        return bound;                                                                       \
    }())

// Owns one Windows handle of type H and closes it with Close.
template <typename H, typename Close>
class Owned {
  public:
    // Takes ownership at once: a handle given here is closed by the destructor unless release is
    // called first.
    explicit Owned(H handle) : handle_(handle) {}
    ~Owned() {
        // The empty value H{} means nothing is owned, which is what release and a moved-from Owned
        // leave behind.
        if (handle_ != H{})
            Close{}(handle_);
    }
    // The map entries are built and moved in by emplace; the moved-from Owned holds H{} and closes
    // nothing.
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned& operator=(Owned&&) = delete;

    H get() const { return handle_; }
    // Gives the handle up for an explicit close whose result matters.
    H release() { return std::exchange(handle_, H{}); }

  private:
    H handle_;
};

// Close functors for Owned; their return values are dropped when the destructor calls them, which
// is why the explicit closes release first.
struct CloseFile {
    BOOL operator()(HANDLE h) const { return CloseHandle(h); }
};
struct CloseKey {
    LONG operator()(HKEY k) const { return RegCloseKey(k); }
};
// SetupDiDestroyDeviceInfoList is bound late like the rest of setupapi, so destroying a set is the
// only setupapi use it adds.
struct DestroyDevInfo {
    BOOL operator()(HDEVINFO s) const {
        return LATE_BOUND(kSetupApi, SetupDiDestroyDeviceInfoList)(s);
    }
};

// Copies a NUL-terminated text into `size` bytes; false when it does not fit.
bool copyText(const char* text, char* out, uint32_t size) {
    // A null target fails without writing anything; so does a text that does not fit, so the
    // caller's buffer keeps what it held before.
    if (out == nullptr)
        return false;
    size_t length = std::strlen(text);
    // The NUL counts: a 9-byte text needs a size of at least 10.
    if (length + 1 > size)
        return false;
    std::memcpy(out, text, length + 1);
    return true;
}

}  // namespace

// Keyed by the seam values handed out, which are the system's handles themselves; erasing an entry
// closes what it owns.
struct Win32Host::Owners {
    struct DevInfoEntry {
        // The class is kept with the set because enumerating interfaces needs the same GUID the
        // set was made for.
        Owned<HDEVINFO, DestroyDevInfo> set;
        InterfaceClass cls;
    };
    std::map<Handle, Owned<HANDLE, CloseFile>> files;
    std::map<RegKey, Owned<HKEY, CloseKey>> keys;
    std::map<DevInfoSet, DevInfoEntry> sets;

    // The set behind a seam value, or null when this host did not hand it out.
    DevInfoEntry* set(DevInfoSet value) {
        auto it = sets.find(value);
        return it == sets.end() ? nullptr : &it->second;
    }
    HANDLE file(Handle value) {
        auto it = files.find(value);
        return it == files.end() ? INVALID_HANDLE_VALUE : it->second.get();
    }
    HKEY key(RegKey value) {
        auto it = keys.find(value);
        return it == keys.end() ? nullptr : it->second.get();
    }
    // The set behind `value` and the SetupAPI record of a device that an
    // earlier call described; null with *error set when either is unknown.
    HDEVINFO device(DevInfoSet value, const DeviceInfo& info, SP_DEVINFO_DATA* data,
                    uint32_t* error);
};

namespace {

// Finds the SP_DEVINFO_DATA of a device that an earlier call described:
// SetupAPI needs its own record, which the seam does not carry, so the
// device is looked up again by its place in the set and its device instance.
bool findDevice(HDEVINFO set, const DeviceInfo& info, SP_DEVINFO_DATA* data) {
    // The recorded index is tried first; the devInst check tells whether the device is still at
    // that place.
    data->cbSize = sizeof(SP_DEVINFO_DATA);
    if (LATE_BOUND(kSetupApi, SetupDiEnumDeviceInfo)(set, info.index, data) &&
        data->DevInst == info.devInst)
        return true;
    // Otherwise every device in the set is scanned until the instance is found, which covers a set
    // whose order changed.
    for (DWORD i = 0; LATE_BOUND(kSetupApi, SetupDiEnumDeviceInfo)(set, i, data); ++i) {
        if (data->DevInst == info.devInst)
            return true;
    }
    return false;
}

// The place of a device in its set.
uint32_t deviceIndex(HDEVINFO set, DWORD devInst) {
    // Returns 0 when the instance is not in the set; findDevice then falls back to its full scan.
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; LATE_BOUND(kSetupApi, SetupDiEnumDeviceInfo)(set, i, &data); ++i) {
        if (data.DevInst == devInst)
            return i;
    }
    return 0;
}

}  // namespace

// ERROR_INVALID_HANDLE means the set is unknown to this host; ERROR_INVALID_PARAMETER means the
// set is known but no device in it has the recorded instance.
HDEVINFO Win32Host::Owners::device(DevInfoSet value, const DeviceInfo& info, SP_DEVINFO_DATA* data,
                                   uint32_t* error) {
    DevInfoEntry* entry = set(value);
    if (entry == nullptr) {
        *error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (!findDevice(entry->set.get(), info, data)) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    return entry->set.get();
}

namespace {

// Makes one SetupAPI call on a device that an earlier call described (the
// lookup of Owners::device first) and records the call's last error.
template <typename Owners, typename Call>
bool onDevice(Owners& owners, DevInfoSet set, const DeviceInfo& info, uint32_t* lastError,
              Call&& call) {
    SP_DEVINFO_DATA device{};
    // On a failed lookup the error is already in *lastError and the call is never made.
    HDEVINFO devs = owners.device(set, info, &device, lastError);
    if (devs == nullptr)
        return false;
    // GetLastError is read only after the call, so the recorded error is the call's own even when
    // it succeeded.
    BOOL ok = call(devs, &device);
    *lastError = GetLastError();
    return ok != FALSE;
}

}  // namespace

// Sets the error getLastError reports and returns false, so a failing check returns in one line.
bool Win32Host::fail(uint32_t error) {
    lastError_ = error;
    return false;
}

// Owners is allocated here so that its Windows types stay out of the header; the default
// destructor frees it and closes every handle, key and set still held.
Win32Host::Win32Host() : owners_(std::make_unique<Owners>()) {}
Win32Host::~Win32Host() = default;

// --- SetupAPI and the configuration manager ---

DevInfoSet Win32Host::getClassDevs(InterfaceClass cls) {
    // Only present devices that expose the class's interface are listed.
    HDEVINFO set = LATE_BOUND(kSetupApi, SetupDiGetClassDevsA)(
        &interfaceGuid(cls), nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    // The error is recorded whether or not the set was made.
    lastError_ = GetLastError();
    if (set == INVALID_HANDLE_VALUE)
        return kInvalidDevInfoSet;
    auto value = reinterpret_cast<DevInfoSet>(set);
    // From here the set belongs to the host until destroyDeviceInfoList or the host's destruction.
    owners_->sets.emplace(value, Owners::DevInfoEntry{Owned<HDEVINFO, DestroyDevInfo>(set), cls});
    return value;
}

// Returns whether an interface exists at `index`; a false with ERROR_NO_MORE_ITEMS recorded marks
// the end of the list.
bool Win32Host::enumDeviceInterfaces(DevInfoSet set, uint32_t index) {
    Owners::DevInfoEntry* entry = owners_->set(set);
    if (entry == nullptr)
        return fail(ERROR_INVALID_HANDLE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    BOOL ok = LATE_BOUND(kSetupApi, SetupDiEnumDeviceInterfaces)(
        entry->set.get(), nullptr, &interfaceGuid(entry->cls), index, &data);
    lastError_ = GetLastError();
    return ok != FALSE;
}

bool Win32Host::getDeviceInterfaceDetail(DevInfoSet set, uint32_t index, char* path,
                                         uint32_t pathSize, DeviceInfo* info) {
    Owners::DevInfoEntry* entry = owners_->set(set);
    if (entry == nullptr)
        return fail(ERROR_INVALID_HANDLE);
    HDEVINFO devs = entry->set.get();
    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
    // The interface is looked up again by index because the seam keeps no SetupAPI interface
    // record between calls.
    if (!LATE_BOUND(kSetupApi, SetupDiEnumDeviceInterfaces)(
            devs, nullptr, &interfaceGuid(entry->cls), index, &iface)) {
        lastError_ = GetLastError();
        return false;
    }
    // The detail structure is variable-length, so it is laid over a zeroed byte buffer aligned for
    // it, with cbSize set to the fixed part's size as SetupAPI requires.
    alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_A) char buffer[kDetailBufferSize] = {};
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!LATE_BOUND(kSetupApi, SetupDiGetDeviceInterfaceDetailA)(
            devs, &iface, detail, kDetailBufferSize, nullptr, &device)) {
        lastError_ = GetLastError();
        return false;
    }
    // The path ends inside the buffer: Windows wrote its NUL there.
    buffer[kDetailBufferSize - 1] = '\0';
    // A path longer than pathSize - 1 bytes fails with ERROR_INSUFFICIENT_BUFFER and nothing is
    // copied.
    if (!copyText(detail->DevicePath, path, pathSize))
        return fail(ERROR_INSUFFICIENT_BUFFER);
    if (info != nullptr) {
        info->devInst = device.DevInst;
        // The index comes from a scan of the whole set, since the detail call gives only the
        // device's record; it is the first place findDevice will try.
        info->index = deviceIndex(devs, device.DevInst);
    }
    // Success is recorded explicitly, replacing whatever error the SetupAPI calls left.
    lastError_ = ERROR_SUCCESS;
    return true;
}

bool Win32Host::getDeviceInstanceId(DevInfoSet set, const DeviceInfo& info, char* id,
                                    uint32_t idSize) {
    if (id == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    // SetupAPI writes the instance ID into `id` and fails if it needs more than idSize bytes.
    return onDevice(*owners_, set, info, &lastError_, [&](HDEVINFO devs, SP_DEVINFO_DATA* device) {
        return LATE_BOUND(kSetupApi, SetupDiGetDeviceInstanceIdA)(devs, device, id, idSize,
                                                                  nullptr);
    });
}

bool Win32Host::getUiNumber(DevInfoSet set, const DeviceInfo& info, uint32_t* uiNumber) {
    if (uiNumber == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    DWORD type = 0;
    // The property is read into four raw bytes instead of a DWORD, and the type is checked before
    // they are used.
    BYTE value[sizeof(DWORD)] = {};
    bool ok =
        onDevice(*owners_, set, info, &lastError_, [&](HDEVINFO devs, SP_DEVINFO_DATA* device) {
            return LATE_BOUND(kSetupApi, SetupDiGetDeviceRegistryPropertyA)(
                devs, device, SPDRP_UI_NUMBER, &type, value, sizeof value, nullptr);
        });
    // A property of any other type fails with the last error left as the successful call set it.
    if (!ok || type != REG_DWORD)
        return false;
    *uiNumber = static_cast<uint32_t>(value[0]) | static_cast<uint32_t>(value[1]) << 8 |
                static_cast<uint32_t>(value[2]) << 16 | static_cast<uint32_t>(value[3]) << 24;
    return true;
}

// Walks devices by position; info gets both the instance and this index, so per-device calls find
// the record on their first try.
bool Win32Host::enumDeviceInfo(DevInfoSet set, uint32_t index, DeviceInfo* info) {
    Owners::DevInfoEntry* entry = owners_->set(set);
    if (entry == nullptr)
        return fail(ERROR_INVALID_HANDLE);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    BOOL ok = LATE_BOUND(kSetupApi, SetupDiEnumDeviceInfo)(entry->set.get(), index, &device);
    lastError_ = GetLastError();
    if (!ok)
        return false;
    if (info != nullptr) {
        info->devInst = device.DevInst;
        info->index = index;
    }
    return true;
}

bool Win32Host::setRemoveInstallParams(DevInfoSet set, const DeviceInfo& info) {
    // Global scope removes the device from every hardware profile; the parameters take effect only
    // when callClassInstallerRemove runs DIF_REMOVE afterwards.
    SP_REMOVEDEVICE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_REMOVE;
    params.Scope = DI_REMOVEDEVICE_GLOBAL;
    params.HwProfile = 0;
    return onDevice(*owners_, set, info, &lastError_, [&](HDEVINFO devs, SP_DEVINFO_DATA* device) {
        return LATE_BOUND(kSetupApi, SetupDiSetClassInstallParamsA)(
            devs, device, &params.ClassInstallHeader, sizeof params);
    });
}

// Must follow setRemoveInstallParams on the same device for the removal to use those parameters.
bool Win32Host::callClassInstallerRemove(DevInfoSet set, const DeviceInfo& info) {
    return onDevice(*owners_, set, info, &lastError_, [](HDEVINFO devs, SP_DEVINFO_DATA* device) {
        return LATE_BOUND(kSetupApi, SetupDiCallClassInstaller)(DIF_REMOVE, devs, device);
    });
}

bool Win32Host::getDeviceInstallFlags(DevInfoSet set, const DeviceInfo& info, uint32_t* flags) {
    if (flags == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    SP_DEVINSTALL_PARAMS_A params{};
    params.cbSize = sizeof params;
    bool ok =
        onDevice(*owners_, set, info, &lastError_, [&](HDEVINFO devs, SP_DEVINFO_DATA* device) {
            // The flags report, among others, whether the removal needs a restart or a reboot
            // (kDiNeedRestart, kDiNeedReboot).
            return LATE_BOUND(kSetupApi, SetupDiGetDeviceInstallParamsA)(devs, device, &params);
        });
    if (!ok)
        return false;
    *flags = params.Flags;
    return true;
}

// Erasing an unknown value does nothing.
void Win32Host::destroyDeviceInfoList(DevInfoSet set) {
    // The owner destroys the list.
    owners_->sets.erase(set);
}

// Uses the configuration manager directly on the instance, with no set; failure leaves lastError_
// unchanged.
bool Win32Host::getParent(uint32_t devInst, uint32_t* parent) {
    if (parent == nullptr)
        return false;
    DEVINST node = 0;
    if (LATE_BOUND(kSetupApi, CM_Get_Parent)(&node, devInst, 0) != CR_SUCCESS)
        return false;
    *parent = node;
    return true;
}

// --- Device I/O ---

Handle Win32Host::createFile(const char* path, uint32_t access, uint32_t share) {
    // OPEN_EXISTING only opens what is there: a missing device or file fails and nothing is
    // created.
    HANDLE h =
        CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    lastError_ = GetLastError();
    if (h == INVALID_HANDLE_VALUE)
        return kInvalidHandle;
    auto value = reinterpret_cast<Handle>(h);
    owners_->files.emplace(value, Owned<HANDLE, CloseFile>(h));
    return value;
}

bool Win32Host::deviceIoControl(Handle h, uint32_t code, void* in, uint32_t inSize, void* out,
                                uint32_t outSize, uint32_t* returned) {
    // Only handles this host opened are used; anything else fails without a system call.
    HANDLE file = owners_->file(h);
    if (file == INVALID_HANDLE_VALUE)
        return fail(ERROR_INVALID_HANDLE);
    DWORD count = 0;
    BOOL ok = DeviceIoControl(file, code, in, inSize, out, outSize, &count, nullptr);
    lastError_ = GetLastError();
    // The byte count is written even when the call fails, as DeviceIoControl left it.
    if (returned != nullptr)
        *returned = count;
    return ok != FALSE;
}

bool Win32Host::closeHandle(Handle h) {
    auto it = owners_->files.find(h);
    if (it == owners_->files.end())
        return fail(ERROR_INVALID_HANDLE);
    // Released before erasing so that Owned's destructor does not close it too; closing it here
    // lets the result and the last error reach the caller.
    HANDLE file = it->second.release();
    owners_->files.erase(it);
    BOOL ok = CloseHandle(file);
    lastError_ = GetLastError();
    return ok != FALSE;
}

uint32_t Win32Host::getLastError() {
    return lastError_;
}

// Messages longer than the buffer come back cut off; nothing is trimmed from the end of the text.
std::string Win32Host::formatMessage(uint32_t code) {
    char text[kMessageBufferSize] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text,
                                  kMessageBufferSize - 1, nullptr);
    if (length == 0)
        return "";
    // Guards the last byte so the return always reads a terminated text.
    text[kMessageBufferSize - 1] = '\0';
    return text;
}

// --- Registry, below HKEY_LOCAL_MACHINE ---

uint32_t Win32Host::regOpenKey(const char* subKey, uint32_t access, RegKey* key) {
    // Registry calls return their status code as the Windows registry functions do, and leave
    // lastError_ untouched.
    if (key == nullptr)
        return ERROR_INVALID_PARAMETER;
    HKEY opened = nullptr;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, access, &opened);
    if (status != ERROR_SUCCESS)
        return static_cast<uint32_t>(status);
    *key = reinterpret_cast<RegKey>(opened);
    // The key is owned from here; regCloseKey or the host's destruction closes it.
    owners_->keys.emplace(*key, Owned<HKEY, CloseKey>(opened));
    return ERROR_SUCCESS;
}

uint32_t Win32Host::regCreateKey(const char* subKey, uint32_t access, RegKey* key) {
    if (key == nullptr)
        return ERROR_INVALID_PARAMETER;
    HKEY created = nullptr;
    DWORD disposition = 0;
    // An existing key is opened as it is and a missing one is created; either way it is recorded
    // like an opened key.
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  access, nullptr, &created, &disposition);
    if (status != ERROR_SUCCESS)
        return static_cast<uint32_t>(status);
    *key = reinterpret_cast<RegKey>(created);
    owners_->keys.emplace(*key, Owned<HKEY, CloseKey>(created));
    return ERROR_SUCCESS;
}

uint32_t Win32Host::regSetDword(RegKey key, const char* name, uint32_t value) {
    HKEY opened = owners_->key(key);
    if (opened == nullptr)
        return ERROR_INVALID_HANDLE;
    // REG_DWORD data is the little-endian value.
    const BYTE data[sizeof(DWORD)] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                                      static_cast<BYTE>(value >> 16),
                                      static_cast<BYTE>(value >> 24)};
    return static_cast<uint32_t>(RegSetValueExA(opened, name, 0, REG_DWORD, data, sizeof data));
}

uint32_t Win32Host::regDeleteValue(RegKey key, const char* name) {
    HKEY opened = owners_->key(key);
    if (opened == nullptr)
        return ERROR_INVALID_HANDLE;
    return static_cast<uint32_t>(RegDeleteValueA(opened, name));
}

uint32_t Win32Host::regCloseKey(RegKey key) {
    auto it = owners_->keys.find(key);
    if (it == owners_->keys.end())
        return ERROR_INVALID_HANDLE;
    // Released before erasing so the key is closed once, here, and its status returned.
    HKEY opened = it->second.release();
    owners_->keys.erase(it);
    return static_cast<uint32_t>(RegCloseKey(opened));
}

// --- Shell folders and paths ---

// The folders and paths are UTF-8 texts, as every path of the program is:
// they reach the system through its wide-character calls.

bool Win32Host::getCommonAppDataFolder(char* path) {
    if (path == nullptr)
        return false;
    wchar_t folder[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE makes the folder if it is not there yet; any result other than S_OK fails.
    if (LATE_BOUND(kShell32, SHGetFolderPathW)(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE,
                                               nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return false;
    folder[MAX_PATH - 1] = L'\0';
    // The UTF-8 form can take more bytes than the wide one has characters, so a folder under
    // MAX_PATH characters can still fail to fit kMaxPath bytes.
    return copyText(Utf8OfWide(folder, std::wcslen(folder)).c_str(), path, kMaxPath);
}

uint32_t Win32Host::getWindowsDirectory(char* path, uint32_t size) {
    wchar_t folder[MAX_PATH] = {};
    // The return value is the UTF-8 byte count without its NUL, 0 on failure; for "C:\Windows" it
    // is 10, and `size` must be at least 11.
    UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    lastError_ = GetLastError();
    // A result of MAX_PATH or more is the size needed: nothing was written.
    if (length == 0 || length >= MAX_PATH)
        return 0;
    const std::string text = Utf8OfWide(folder, length);
    return copyText(text.c_str(), path, size) ? static_cast<uint32_t>(text.size()) : 0;
}

namespace {

// Runs a path call of shlwapi on the wide form of a path buffer of
// kMaxPath bytes and writes the result back; false when the call fails or
// the result does not fit.
template <typename Call>
bool onWidePath(char* path, Call&& call) {
    if (path == nullptr)
        return false;
    wchar_t wide[MAX_PATH] = {};
    const std::wstring text = WideOfUtf8(path);
    // A text of MAX_PATH characters or more is refused, so the zeroed buffer always keeps a
    // terminating NUL.
    if (text.size() >= MAX_PATH)
        return false;
    std::wmemcpy(wide, text.c_str(), text.size());
    if (!call(wide))
        return false;
    // Guards the end of the buffer before it is read back as a terminated text.
    wide[MAX_PATH - 1] = L'\0';
    return copyText(Utf8OfWide(wide, std::wcslen(wide)).c_str(), path, kMaxPath);
}

}  // namespace

// Cuts the path down to its root in place, through the wide buffer of onWidePath.
bool Win32Host::pathStripToRoot(char* path) {
    return onWidePath(path,
                      [](wchar_t* wide) { return LATE_BOUND(kShlwapi, PathStripToRootW)(wide); });
}

bool Win32Host::pathAppend(char* path, const char* more) {
    if (more == nullptr)
        return false;
    const std::wstring added = WideOfUtf8(more);
    // Joins `more` to the path in place; the result must still fit MAX_PATH characters and
    // kMaxPath bytes.
    return onWidePath(path, [&](wchar_t* wide) {
        return LATE_BOUND(kShlwapi, PathAppendW)(wide, added.c_str());
    });
}

int Win32Host::createDirectory(const char* path) {
    if (path == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::wstring wide = WideOfUtf8(path);
    // An empty path or one of MAX_PATH characters or more is refused before the shell is called.
    if (wide.empty() || wide.size() >= MAX_PATH)
        return ERROR_INVALID_PARAMETER;
    // Returns the shell's error code, ERROR_SUCCESS when the folder and any missing parents were
    // made.
    return LATE_BOUND(kShell32, SHCreateDirectory)(nullptr, wide.c_str());
}

// On this host every file counts as not the program's own, whatever identity is asked about.
bool Win32Host::isOwnFile(const FileIdentity&) {
    return false;  // the machine's files are all the user's
}

AppendOutcome Win32Host::appendToFile(const char* path, std::string_view bytes) {
    // A null path gives ERROR_INVALID_PARAMETER in the outcome's first code without trying to
    // append.
    if (path == nullptr)
        return AppendOutcome{ERROR_INVALID_PARAMETER, ERROR_SUCCESS};
    return AppendToFile(path, bytes);
}

// --- System information ---

bool Win32Host::getComputerNameEx(bool fullyQualified, char* name, uint32_t* size) {
    if (size == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    // *size goes in as the buffer's capacity and comes back as the length the call reported, which
    // on failure can be the size it needs.
    DWORD length = *size;
    BOOL ok = GetComputerNameExA(
        fullyQualified ? ComputerNameDnsFullyQualified : ComputerNameDnsHostname, name, &length);
    lastError_ = GetLastError();
    *size = length;
    return ok != FALSE;
}

bool Win32Host::getVersionEx(OsVersionInfo* info) {
    if (info == nullptr)
        return false;
    OSVERSIONINFOEXA version{};
    // Setting the size to that of the extended structure asks the system to fill the service pack,
    // suite and product fields as well.
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version))) {
        lastError_ = GetLastError();
        return false;
    }
    info->major = version.dwMajorVersion;
    info->minor = version.dwMinorVersion;
    info->build = version.dwBuildNumber;
    info->platformId = version.dwPlatformId;
    // The service pack text is terminated at the array's end before it is copied.
    version.szCSDVersion[sizeof version.szCSDVersion - 1] = '\0';
    info->servicePack = version.szCSDVersion;
    info->servicePackMajor = version.wServicePackMajor;
    info->servicePackMinor = version.wServicePackMinor;
    info->suiteMask = version.wSuiteMask;
    info->productType = version.wProductType;
    return true;
}

bool Win32Host::getNativeSystemInfo(uint16_t* architecture) {
    using Fn = void(WINAPI*)(LPSYSTEM_INFO);
    // Looked up at run time: a system without it gives false, and getSystemInfo is the call that
    // is always there.
    auto native = kernel32Function<Fn>("GetNativeSystemInfo");
    if (native == nullptr || architecture == nullptr)
        return false;
    SYSTEM_INFO system{};
    native(&system);
    *architecture = system.wProcessorArchitecture;
    return true;
}

uint16_t Win32Host::getSystemInfo() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.wProcessorArchitecture;
}

bool Win32Host::getProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor, uint32_t spMinor,
                               uint32_t* productType) {
    using Fn = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
    // Also looked up at run time; false when the system lacks it, when productType is null or when
    // the call fails.
    auto productInfo = kernel32Function<Fn>("GetProductInfo");
    if (productInfo == nullptr || productType == nullptr)
        return false;
    DWORD type = 0;
    if (!productInfo(major, minor, spMajor, spMinor, &type))
        return false;
    *productType = type;
    return true;
}

int Win32Host::getSystemMetrics(int index) {
    // Passes the index straight through, such as kSmServerR2.
    return LATE_BOUND(kUser32, GetSystemMetrics)(index);
}

bool Win32Host::isUserAnAdmin() {
    return LATE_BOUND(kShell32, IsUserAnAdmin)() != FALSE;
}

void Win32Host::sleep(uint32_t milliseconds) {
    Sleep(milliseconds);
}

}  // namespace platform
