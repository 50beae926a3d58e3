// The emulated host's SetupAPI and configuration-manager calls: the device
// information sets of the present controllers, disks and volumes, their
// properties and parents, and the removal of a device.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/emulated_host.h"
#include "emulator/emulated_host_calls.h"
#include "emulator/faults.h"

namespace emulator {

using nlohmann::json;

// The set is filled once, from what snapshot gives for the class at this call; the enumeration and
// detail calls below index into that stored list, so a device that comes or goes later is seen
// only by a set made after it. A fault rule on "class_devs" fails the call and leaves lastError_
// for getLastError.
platform::DevInfoSet EmulatedHost::getClassDevs(platform::InterfaceClass cls) {
    return transact<platform::DevInfoSet>(faultsMayFire(), [&]() -> platform::DevInfoSet {
        if (uint32_t error = osFault("class_devs", -1, -1)) {
            lastError_ = error;
            return platform::kInvalidDevInfoSet;
        }
        platform::DevInfoSet set = nextSet_++;
        sets_[set] = snapshot(cls);
        return set;
    });
}

// Only the set and the index are checked: an index past the end fails with kErrorNoMoreItems,
// which is how a caller's loop over the set stops.
bool EmulatedHost::enumDeviceInterfaces(platform::DevInfoSet set, uint32_t index) {
    auto it = sets_.find(set);
    if (it == sets_.end())
        return fail(platform::kErrorInvalidHandle);
    if (index >= it->second.size())
        return fail(platform::kErrorNoMoreItems);
    return true;
}

bool EmulatedHost::getDeviceInterfaceDetail(platform::DevInfoSet set, uint32_t index, char* path,
                                            uint32_t pathSize, platform::DeviceInfo* info) {
    auto it = sets_.find(set);
    if (it == sets_.end())
        return fail(platform::kErrorInvalidHandle);
    if (index >= it->second.size())
        return fail(platform::kErrorNoMoreItems);
    const SetMember& m = it->second[index];
    // The path is copied whole or the call fails, so a caller can retry with a larger buffer.
    if (!copyOut(m.path, path, pathSize))
        return fail(platform::kErrorInsufficientBuffer);
    // The DeviceInfo carries the index in this set, which member() later uses to find the same
    // entry again.
    if (info != nullptr)
        *info = {m.devInst, index};
    return true;
}

bool EmulatedHost::getDeviceInstanceId(platform::DevInfoSet set, const platform::DeviceInfo& info,
                                       char* id, uint32_t idSize) {
    const SetMember* m = member(set, info);
    if (m == nullptr)
        return false;
    if (!copyOut(m->instanceId, id, idSize))
        return fail(platform::kErrorInsufficientBuffer);
    return true;
}

bool EmulatedHost::getUiNumber(platform::DevInfoSet set, const platform::DeviceInfo& info,
                               uint32_t* uiNumber) {
    const SetMember* m = member(set, info);
    if (m == nullptr || uiNumber == nullptr)
        return false;
    const json& device = list(m->kind == DeviceKind::Controller ? DeviceKind::Controller
                                                                : DeviceKind::Disk)[m->index];
    int64_t ui = numberField(device, "ui_number", -1);
    // Only a controller has a UI number; one whose description lacks "ui_number" reads as -1 and
    // fails the same way as a disk or volume.
    if (m->kind != DeviceKind::Controller || ui < 0)
        return fail(kErrorInvalidData);
    *uiNumber = static_cast<uint32_t>(ui);
    return true;
}

bool EmulatedHost::enumDeviceInfo(platform::DevInfoSet set, uint32_t index,
                                  platform::DeviceInfo* info) {
    auto it = sets_.find(set);
    if (it == sets_.end())
        return fail(platform::kErrorInvalidHandle);
    if (index >= it->second.size())
        return fail(platform::kErrorNoMoreItems);
    if (info != nullptr)
        *info = {it->second[index].devInst, index};
    return true;
}

bool EmulatedHost::setRemoveInstallParams(platform::DevInfoSet set,
                                          const platform::DeviceInfo& info) {
    auto it = sets_.find(set);
    if (member(set, info) == nullptr)
        return false;
    // This mark is what callClassInstallerRemove checks first, so a removal without this call
    // fails with kErrorInvalidParameter.
    it->second[info.index].removeParams = true;
    return true;
}

bool EmulatedHost::callClassInstallerRemove(platform::DevInfoSet set,
                                            const platform::DeviceInfo& info) {
    if (member(set, info) == nullptr)
        return false;
    SetMember& m = sets_[set][info.index];
    if (!m.removeParams)
        return fail(platform::kErrorInvalidParameter);
    return transact<bool>([&]() {
        int64_t controller = -1;
        json& items = list(m.kind);
        // The set may be older than the device list, so its index is checked against the list as
        // it is now.
        if (m.index >= items.size())
            return fail(platform::kErrorInvalidParameter);
        json& device = items[m.index];
        if (m.kind == DeviceKind::Disk)
            controller = numberField(device, "controller", -1);
        json record = {{"op", "remove"},
                       {"device", kindName(static_cast<int>(m.kind))},
                       {"instance_id", m.instanceId}};
        if (uint32_t error = osFault("remove", controller, -1)) {
            return finish(record, error);
        }
        // The device leaves the machine; Windows may need a restart to
        // finish (a device it could not stop at once).
        device["present"] = false;
        // Letting a unit's disk go sets unitDiskLetGo_, which makes a later probe of a controller
        // count as a request that may change the disks.
        if (m.kind == DeviceKind::Disk && flagField(device, "unit_disk", false))
            unitDiskLetGo_ = true;
        // The restart flag lives in the set's member, so getDeviceInstallFlags reports it only
        // through the same set.
        if (device.value("needs_restart", false))
            m.installFlags |= platform::kDiNeedRestart;
        markChanged();
        return finish(record, 0);
    });
}

bool EmulatedHost::getDeviceInstallFlags(platform::DevInfoSet set, const platform::DeviceInfo& info,
                                         uint32_t* flags) {
    const SetMember* m = member(set, info);
    if (m == nullptr || flags == nullptr)
        return false;
    *flags = m->installFlags;
    return true;
}

void EmulatedHost::destroyDeviceInfoList(platform::DevInfoSet set) {
    // An unknown set is erased as nothing, without an error.
    sets_.erase(set);
}

bool EmulatedHost::getParent(uint32_t devInst, uint32_t* parent) {
    if (parent == nullptr)
        return false;
    const std::vector<uint32_t>& controllers = devInsts(DeviceKind::Controller);
    // A controller hangs from the root.
    if (std::find(controllers.begin(), controllers.end(), devInst) != controllers.end()) {
        *parent = kRootDevInst;
        return true;
    }
    const std::vector<uint32_t>& disks = devInsts(DeviceKind::Disk);
    const auto disk = std::find(disks.begin(), disks.end(), devInst);
    if (disk == disks.end())
        return false;
    // The position of devInst in devInsts(Disk) is taken as the disk's index in the disk list.
    const json& node = list(DeviceKind::Disk)[static_cast<size_t>(disk - disks.begin())];
    const int64_t controller = numberField(node, "controller", -1);
    // A disk's "controller" in range gives that controller's devInst (with "controller": 1 and two
    // controllers, controllers[1]); otherwise "parent_dev_inst", or the root when that is missing.
    // Anything that is neither a controller nor a disk returns false.
    if (controller >= 0 && static_cast<size_t>(controller) < controllers.size())
        *parent = controllers[static_cast<size_t>(controller)];
    else
        *parent = static_cast<uint32_t>(numberField(node, "parent_dev_inst", kRootDevInst));
    return true;
}

}  // namespace emulator
