#include "emulator/emulated_host.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "emulator/controller_model.h"
#include "emulator/driver.h"
#include "emulator/emulated_host_calls.h"
#include "emulator/enclosure_model.h"
#include "emulator/faults.h"
#include "emulator/host_path_fields.h"
#include "emulator/host_paths.h"
#include "emulator/host_schema.h"
#include "emulator/host_store.h"
#include "emulator/host_text.h"
#include "emulator/machine_names.h"
#include "emulator/member_loss.h"
#include "emulator/unit_model.h"
#include "platform/host_files.h"

namespace emulator {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The state the host file at `path` holds, its fields and paths checked.
json parseHostText(const std::string& text, const std::string& path) {
    SafelyFreedJson state;
    state.value = parseHostFile(text, path);
    try {
        checkHostPaths(state.value, textOf(pathOf(path).parent_path()), path, path);
    } catch (const std::bad_alloc&) {
        throwOutOfMemory(path);
    }
    return std::move(state.value);
}

// The field `key` of `object`, made an empty value of `type` when it is
// missing or of another type. It is looked up before it is made: making
// it (operator[]) costs a new map node on every call.
json& fieldOfType(json& object, std::string_view key, json::value_t type) {
    auto it = object.find(key);
    json& field = it != object.end() ? *it : object[key];
    if (field.type() != type)
        field = json(type);
    return field;
}

}  // namespace

EmulatedHost::EmulatedHost(json state, std::string folder, std::string file)
    : folder_(std::move(folder)),
      file_(std::move(file)),
      drive_(folder_),
      storeFiles_([this](const platform::FileIdentity& opened) { return isStoreFile(opened); }) {
    adopt(std::move(state));
}

EmulatedHost::~EmulatedHost() {
    emptyWithoutMemory(state_);
}

std::string EmulatedHost::defaultHostPath() {
    // As the XDG rules have it, a state folder that is not absolute is
    // ignored; the default host never lies under the current folder.
    const auto absolute = [](const std::string& text) { return pathOf(text).is_absolute(); };
    std::string base = environmentText("XDG_STATE_HOME");
    if (!absolute(base)) {
        const std::string home = environmentText("HOME");
        if (!absolute(home)) {
            throw platform::HostUnusable(
                "No home folder to keep the emulated host file in (HOME is not an absolute "
                "path): set KV_EMULATED_HOST to the host file");
        }
        base = home + "/.local/state";
    }
    return base + "/kv_cli/host.json";
}

std::unique_ptr<EmulatedHost> EmulatedHost::fromEnvironment() {
    const std::string named = environmentText("KV_EMULATED_HOST");
    return fromFile(!named.empty() ? named : defaultHostPath());
}

std::unique_ptr<EmulatedHost> EmulatedHost::fromFile(const std::string& path) {
    // A link is followed to the file it names: runs through it and through
    // the file itself share one lock, and a write replaces the file.
    const std::string file = hostFileTarget(hostFilePath(path));
    refuseFolderName(file);  // a link may name a folder
    const fs::path folder = pathOf(file).parent_path();
    std::unique_ptr<EmulatedHost> host(new EmulatedHost(json::object(), textOf(folder), file));
    // The folder is made once, here: the lock file and every version of the
    // host file live in it.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    host->copy_.countWrites(file);
    HostFileLock lock = host->copy_.lock();
    if (!host->copy_.read(file))
        host->copy_.write(file, hostFileText(defaultHost()));
    host->adopt(parseHostText(host->copy_.text(), file));
    // A run that may not change the host file makes no lock file beside
    // it, and no folder or log either: the file's owner never meets
    // another user's files there.
    if (!host->copy_.writable(file))
        host->drive_.makeNothing();
    host->handOver_ = handOverLike(host->copy_.stamp());
    return host;
}

std::unique_ptr<EmulatedHost> EmulatedHost::fromJson(const json& state, const std::string& folder) {
    checkHostFields(state, "emulated host");
    checkHostPaths(state, folder, std::string(), "emulated host");
    return std::unique_ptr<EmulatedHost>(new EmulatedHost(state, folder, ""));
}

// --- the store ---

void EmulatedHost::adopt(json state) {
    state_ = std::move(state);
    forgetModels();
    followHeld();
    // A controller that does not find a member's drive treats the member
    // as lost, and Windows finds a disk for each unit; both join the host
    // file with its next change.
    (void)loseMembersOfGoneDrives(state_);
    (void)followUnitsWithDisks();
}

bool EmulatedHost::followUnitsWithDisks() {
    unitDiskLetGo_ = false;
    return attachUnitDisks(state_);
}

void EmulatedHost::followFile() {
    if (!file_.empty() && !copy_.followed(file_))
        reloadFile();
}

void EmulatedHost::followLatest() {
    if (!file_.empty() && !copy_.latest(file_))
        reloadFile();
}

void EmulatedHost::reloadFile() {
    if (copy_.read(file_))
        adopt(parseHostText(copy_.text(), file_));
}

void EmulatedHost::saveToFile() {
    // The indicators the command holds are written when they are kept
    // (writeHeld): until then a version keeps each as the file has it. The text last read or
    // written lends its storage to the new one.
    showHeld(&HeldIndicator::filed);
    std::string text;
    try {
        text = hostFileText(state_, copy_.takeText());
    } catch (...) {
        showHeld(&HeldIndicator::now);
        throw;
    }
    showHeld(&HeldIndicator::now);
    copy_.write(file_, std::move(text));
}

void EmulatedHost::settle() {
    if (changed_ == Change::State)
        forgetModels();
    else if (changed_ != Change::None)
        models_.forgetEnclosureAnswers();
    if (faultsMoved_)
        facts_.reset();  // a rule may be spent
    changed_ = Change::None;
    faultsMoved_ = false;
}

void EmulatedHost::saveUnforeseenChange() {
    if (file_.empty())
        return;
    // The call ran on the version the stamp named a moment ago; as long as
    // no other process has written since, that was the latest one.
    HostFileLock lock = copy_.lock();
    if (!copy_.current(file_))
        throw std::logic_error("emulated host: a change to " + file_ +
                               " was not foreseen and met a newer version");
    saveChanges();
}

void EmulatedHost::saveChanges() {
    if (file_.empty())
        return;
    // The identify indicators of enclosure elements wait for the command's
    // end (held_). A fault rule's count is kept in memory for the run by a
    // host file that may not be changed; any other change, an element
    // setting the user asked for among them, is refused there in the
    // store's line.
    if (changed_ <= Change::EnclosureIndicators && !faultsMoved_)
        return;
    const bool keptForTheRun = changed_ <= Change::EnclosureIndicators;
    if (!keptForTheRun || copy_.writable(file_))
        saveToFile();
}

void EmulatedHost::keepChanges() {
    writeHeld(Unwritable::Refuse);
}

void EmulatedHost::endCommand() {
    writeHeld(Unwritable::KeepForTheRun);
}

void EmulatedHost::writeHeld(Unwritable unwritable) {
    releaseUnchangedHeld();
    if (file_.empty())
        held_.clear();  // nothing to write to
    if (held_.empty() || (unwritable == Unwritable::KeepForTheRun && !copy_.writable(file_)))
        return;
    // As a call that changes the machine: the lock, the latest version,
    // and a write that the store refuses in its one line.
    HostFileLock lock = copy_.lock();
    followLatest();
    const bool filed = std::all_of(held_.begin(), held_.end(), [](const HeldIndicator& held) {
        return held.now == held.filed;
    });
    held_.clear();  // written now as the command set them, unless the file has them so
    if (!filed)
        saveToFile();
}

void EmulatedHost::hold(size_t controller, const std::vector<IndicatorChange>& changes) {
    for (const IndicatorChange& change : changes) {
        auto held = std::find_if(held_.begin(), held_.end(), [&](const HeldIndicator& h) {
            return h.controller == controller && h.place == change.place;
        });
        if (held != held_.end()) {
            held->now = change.on;
        } else {
            // The change turned it from what the state had, the file's.
            held_.push_back({controller, change.place, !change.on, change.on, !change.on});
        }
    }
}

json* EmulatedHost::heldController(const HeldIndicator& held) {
    json& controllers = list(DeviceKind::Controller);
    return held.controller < controllers.size() ? &controllers[held.controller] : nullptr;
}

void EmulatedHost::showHeld(bool HeldIndicator::*which) {
    for (const HeldIndicator& held : held_) {
        if (json* ctl = heldController(held))
            setIndicator(*ctl, held.place, held.*which);
    }
}

void EmulatedHost::followHeld() {
    if (held_.empty())
        return;
    const auto gone = [this](HeldIndicator& held) {
        const json* ctl = heldController(held);
        const std::optional<bool> filed =
            ctl != nullptr ? indicatorOf(*ctl, held.place) : std::nullopt;
        held.filed = filed.value_or(held.filed);
        return !filed;
    };
    held_.erase(std::remove_if(held_.begin(), held_.end(), gone), held_.end());
    showHeld(&HeldIndicator::now);
}

void EmulatedHost::releaseUnchangedHeld() {
    const auto changed = [](const HeldIndicator& held) { return held.now != held.found; };
    const auto unchanged = std::stable_partition(held_.begin(), held_.end(), changed);
    if (unchanged == held_.end())
        return;
    for (auto held = unchanged; held != held_.end(); ++held) {
        if (json* ctl = heldController(*held))
            setIndicator(*ctl, held->place, held->filed);
    }
    held_.erase(unchanged, held_.end());
    models_.forgetEnclosureAnswers();
}

void EmulatedHost::reportDeferredFailure() {
    if (deferredFailure_)
        std::rethrow_exception(std::exchange(deferredFailure_, nullptr));
}

void EmulatedHost::gatherFacts() const {
    auto log = state_.find("request_log");
    facts_ = StateFacts{
        log != state_.end() && log->is_string() ? log->get<std::string>() : std::string(),
        anyLiveFault(state_), requestDataBound(state_)};
}

std::string EmulatedHost::requestLogPath() const {
    return logging() ? resolve(facts().requestLog) : std::string();
}

void EmulatedHost::logRecord(const json& record) {
    // Whole, as platform::AppendToOwnFile writes it, never into the store's
    // own files; a line that cannot be written is left out. The log stays
    // open from one line to the next (platform::OwnFolder::append).
    if (logging())
        (void)appendToOwnFile(facts().requestLog, jsonLine(record) + '\n');
}

platform::AppendOutcome EmulatedHost::appendToOwnFile(const std::string& relative,
                                                      std::string_view bytes) {
    return drive_.append(relative, bytes, storeFiles_, handOverTo());
}

uint32_t EmulatedHost::takeOsFault(std::string_view kind, int64_t controller, int64_t code) {
    FaultQuery q;
    q.layer = "os";
    q.kind = kind;
    q.controller = controller;
    q.code = code;
    bool moved = false;
    json action = takeFault(state_, q, &moved);
    if (moved)
        markFaultsMoved();
    if (action.is_null())
        return 0;
    return static_cast<uint32_t>(numberField(action, "os_error", platform::kErrorGenFailure));
}

bool EmulatedHost::finish(json& record, uint32_t error) {
    if (error != 0)
        lastError_ = error;
    if (record.is_null())
        return error == 0;  // no request log: nothing to write
    record["result"] = error == 0 ? "ok" : "os_error";
    if (error != 0)
        record["error"] = error;
    logRecord(record);
    return error == 0;
}

bool EmulatedHost::fail(uint32_t error) {
    lastError_ = error;
    return false;
}

// --- the machine ---

const json& EmulatedHost::machine() const {
    static const json empty = json::object();
    auto it = state_.find("machine");
    return it != state_.end() && it->is_object() ? *it : empty;
}

json& EmulatedHost::list(DeviceKind kind) {
    static const char* const names[] = {"controllers", "disks", "volumes"};
    json*& found = lists_[static_cast<size_t>(kind)];
    if (found == nullptr) {
        found = &fieldOfType(fieldOfType(state_, "machine", json::value_t::object),
                             names[static_cast<size_t>(kind)], json::value_t::array);
    }
    return *found;
}

std::string EmulatedHost::resolve(const std::string& path) const {
    // The host's paths are relative and hold no ".." (checkHostPaths): the
    // normal form drops only "." steps and doubled separators, and joins
    // with the system's own separator. The folder is taken as it is: the
    // normal form would make one of a share's two leading separators.
    return textOf(pathOf(folder_) / pathOf(path).lexically_normal());
}

std::string EmulatedHost::instanceIdOf(DeviceKind kind, size_t index) {
    switch (kind) {
        case DeviceKind::Controller: {
            const json& c = list(DeviceKind::Controller)[index];
            return c.value(
                "instance_id",
                controllerInstanceId(static_cast<int>(numberField(c, "device_type", 2)), index));
        }
        case DeviceKind::Disk: {
            const json& d = list(DeviceKind::Disk)[index];
            int64_t controller = numberField(d, "controller", -1);
            return d.value(
                "instance_id",
                diskInstanceId(controller < 0 ? 0xFF : static_cast<size_t>(controller),
                               static_cast<unsigned>(numberField(d, "target", 0)), index));
        }
        case DeviceKind::Volume:
            return list(DeviceKind::Volume)[index].value("instance_id", volumeInstanceId(index));
    }
    return std::string();
}

const std::vector<uint32_t>& EmulatedHost::devInsts(DeviceKind kind) {
    static const uint32_t bases[] = {kControllerDevInstBase, kDiskDevInstBase, kVolumeDevInstBase};
    const auto k = static_cast<size_t>(kind);
    std::optional<std::vector<uint32_t>>& kept = devInsts_[k];
    if (kept)
        return *kept;
    const json& items = list(kind);
    std::vector<uint32_t> found(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        found[i] = static_cast<uint32_t>(
            numberField(items[i], "dev_inst", bases[k] + static_cast<int64_t>(i)));
    }
    kept = std::move(found);
    return *kept;
}

const EmulatedHost::DeviceSet& EmulatedHost::snapshot(platform::InterfaceClass cls) {
    DeviceKind kind = cls == platform::InterfaceClass::StoragePort ? DeviceKind::Controller
                      : cls == platform::InterfaceClass::Disk      ? DeviceKind::Disk
                                                                   : DeviceKind::Volume;
    int k = static_cast<int>(kind);
    std::optional<DeviceSet>& kept = devices_[static_cast<size_t>(k)];
    if (kept)
        return *kept;
    static const char* const guids[] = {kStoragePortGuid, kDiskGuid, kVolumeGuid};
    DeviceSet set;
    const json& items = list(kind);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!present(items[i]))
            continue;
        std::string id = instanceIdOf(kind, i);
        set.push_back({kind, i, devInsts(kind)[i], interfacePath(id, guids[k]), id});
    }
    kept = std::move(set);
    return *kept;
}

void EmulatedHost::forgetModels() {
    facts_.reset();
    for (std::optional<DeviceSet>& kept : devices_)
        kept.reset();
    for (std::optional<std::vector<uint32_t>>& kept : devInsts_)
        kept.reset();
    lists_ = {};
    models_.clear();
}

const EmulatedHost::SetMember* EmulatedHost::member(platform::DevInfoSet set,
                                                    const platform::DeviceInfo& info) {
    auto it = sets_.find(set);
    if (it == sets_.end() || info.index >= it->second.size() ||
        it->second[info.index].devInst != info.devInst) {
        lastError_ = platform::kErrorInvalidParameter;
        return nullptr;
    }
    return &it->second[info.index];
}

}  // namespace emulator
