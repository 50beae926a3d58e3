// A host system that hands every call to an emulated host; tests derive
// from it and take over only the calls they watch or answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "emulator/emulated_host.h"
#include "platform/host_system.h"

// Passes every HostSystem call unchanged to the one EmulatedHost it owns. A test class overrides
// only the calls it watches or answers. Everything it leaves alone, including the state those
// calls build up (open sets, handles, registry keys and the last error), stays with the inner
// host.
class ForwardingHost : public platform::HostSystem {
  public:
    // Takes ownership of the emulated host, which is destroyed with this object. Every forwarder
    // dereferences it without a check, so it must not be null.
    explicit ForwardingHost(std::unique_ptr<emulator::EmulatedHost> inner)
        : inner_(std::move(inner)) {}

    // Gives a derived test the inner host itself, for example to read its state or to call it from
    // an override before or after the override's own work. The reference lives as long as this
    // object.
    emulator::EmulatedHost& inner() { return *inner_; }

    // The sets returned here are the inner host's own. An override that hands out set values of
    // its own must also override every call that takes a set, destroyDeviceInfoList included.
    // Otherwise the inner host receives a set it never issued.
    platform::DevInfoSet getClassDevs(platform::InterfaceClass cls) override {
        return inner_->getClassDevs(cls);
    }
    bool enumDeviceInterfaces(platform::DevInfoSet set, uint32_t index) override {
        return inner_->enumDeviceInterfaces(set, index);
    }
    bool getDeviceInterfaceDetail(platform::DevInfoSet set, uint32_t index, char* path,
                                  uint32_t pathSize, platform::DeviceInfo* info) override {
        return inner_->getDeviceInterfaceDetail(set, index, path, pathSize, info);
    }
    bool getDeviceInstanceId(platform::DevInfoSet set, const platform::DeviceInfo& info, char* id,
                             uint32_t idSize) override {
        return inner_->getDeviceInstanceId(set, info, id, idSize);
    }
    bool getUiNumber(platform::DevInfoSet set, const platform::DeviceInfo& info,
                     uint32_t* uiNumber) override {
        return inner_->getUiNumber(set, info, uiNumber);
    }
    bool enumDeviceInfo(platform::DevInfoSet set, uint32_t index,
                        platform::DeviceInfo* info) override {
        return inner_->enumDeviceInfo(set, index, info);
    }
    bool setRemoveInstallParams(platform::DevInfoSet set,
                                const platform::DeviceInfo& info) override {
        return inner_->setRemoveInstallParams(set, info);
    }
    bool callClassInstallerRemove(platform::DevInfoSet set,
                                  const platform::DeviceInfo& info) override {
        return inner_->callClassInstallerRemove(set, info);
    }
    bool getDeviceInstallFlags(platform::DevInfoSet set, const platform::DeviceInfo& info,
                               uint32_t* flags) override {
        return inner_->getDeviceInstallFlags(set, info, flags);
    }
    void destroyDeviceInfoList(platform::DevInfoSet set) override {
        inner_->destroyDeviceInfoList(set);
    }
    bool getParent(uint32_t devInst, uint32_t* parent) override {
        return inner_->getParent(devInst, parent);
    }
    // Handles come from the inner host. A test that answers createFile itself must also take over
    // deviceIoControl and closeHandle for the handles it returns, or those calls reach the inner
    // host with a handle it never opened.
    platform::Handle createFile(const char* path, uint32_t access, uint32_t share) override {
        return inner_->createFile(path, access, share);
    }
    bool deviceIoControl(platform::Handle h, uint32_t code, void* in, uint32_t inSize, void* out,
                         uint32_t outSize, uint32_t* returned) override {
        return inner_->deviceIoControl(h, code, in, inSize, out, outSize, returned);
    }
    bool closeHandle(platform::Handle h) override { return inner_->closeHandle(h); }
    // Reports only the inner host's last error. When an override fails on its own without calling
    // the inner host, this still returns whatever the inner host's last call left, unless
    // getLastError is overridden as well.
    uint32_t getLastError() override { return inner_->getLastError(); }
    std::string formatMessage(uint32_t code) override { return inner_->formatMessage(code); }
    // Registry keys follow the same rule as handles: a key returned by an overriding regOpenKey or
    // regCreateKey must not reach the forwarded regSetDword, regDeleteValue or regCloseKey.
    uint32_t regOpenKey(const char* subKey, uint32_t access, platform::RegKey* key) override {
        return inner_->regOpenKey(subKey, access, key);
    }
    uint32_t regCreateKey(const char* subKey, uint32_t access, platform::RegKey* key) override {
        return inner_->regCreateKey(subKey, access, key);
    }
    uint32_t regSetDword(platform::RegKey key, const char* name, uint32_t value) override {
        return inner_->regSetDword(key, name, value);
    }
    uint32_t regDeleteValue(platform::RegKey key, const char* name) override {
        return inner_->regDeleteValue(key, name);
    }
    uint32_t regCloseKey(platform::RegKey key) override { return inner_->regCloseKey(key); }
    bool getCommonAppDataFolder(char* path) override {
        return inner_->getCommonAppDataFolder(path);
    }
    uint32_t getWindowsDirectory(char* path, uint32_t size) override {
        return inner_->getWindowsDirectory(path, size);
    }
    bool pathStripToRoot(char* path) override { return inner_->pathStripToRoot(path); }
    bool pathAppend(char* path, const char* more) override {
        return inner_->pathAppend(path, more);
    }
    int createDirectory(const char* path) override { return inner_->createDirectory(path); }
    platform::AppendOutcome appendToFile(const char* path, std::string_view bytes) override {
        return inner_->appendToFile(path, bytes);
    }
    bool isOwnFile(const platform::FileIdentity& file) override { return inner_->isOwnFile(file); }
    bool getComputerNameEx(bool fullyQualified, char* name, uint32_t* size) override {
        return inner_->getComputerNameEx(fullyQualified, name, size);
    }
    bool getVersionEx(platform::OsVersionInfo* info) override { return inner_->getVersionEx(info); }
    bool getNativeSystemInfo(uint16_t* architecture) override {
        return inner_->getNativeSystemInfo(architecture);
    }
    uint16_t getSystemInfo() override { return inner_->getSystemInfo(); }
    bool getProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor, uint32_t spMinor,
                        uint32_t* productType) override {
        return inner_->getProductInfo(major, minor, spMajor, spMinor, productType);
    }
    int getSystemMetrics(int index) override { return inner_->getSystemMetrics(index); }
    bool isUserAnAdmin() override { return inner_->isUserAnAdmin(); }
    void sleep(uint32_t milliseconds) override { inner_->sleep(milliseconds); }
    // Both are passed on like every other call, so whatever the inner host does at these points
    // also happens when a test wraps it. An override that does not call the inner host drops that
    // work.
    void keepChanges() override { inner_->keepChanges(); }
    void endCommand() override { inner_->endCommand(); }

  private:
    // Set once in the constructor and never replaced or reset.
    std::unique_ptr<emulator::EmulatedHost> inner_;
};
