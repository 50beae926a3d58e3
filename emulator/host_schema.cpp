/*
 * Checks a parsed host file against a fixed table of field rules, and turns the parser's failures
 * into messages that give a line and column. Each rule ties a key of one object shape to a bit set
 * of allowed kinds, a number range, the shape of a nested object and the kinds of list elements.
 * checkObject and checkValue recurse into each other from the Root shape, and the walk stops at
 * the first breach. Rules are found through a static hash table built on first use, and list items
 * share a per-list memo of rules by field position. Keys the table does not know are accepted, but
 * every branch is refused past kMaxNesting levels. After the walk, findHostFieldError checks
 * older-family controllers and then the fault rules.
 */
#include "emulator/host_schema.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/enclosure_model.h"
#include "emulator/faults.h"
#include "emulator/fields.h"
#include "emulator/host_text.h"
#include "platform/host_system.h"

namespace emulator {

using nlohmann::json;

namespace {

// What a value may be (bits).
constexpr unsigned kBool = 1;
// Floating-point numbers fit no kind: kindOf gives 0 for them, so a fraction is refused wherever a
// number is allowed.
constexpr unsigned kNumber = 2;      // a whole JSON number
constexpr unsigned kText = 4;        // any text
// Read with strtoull in base 0, so "0x1F", "31" and "017" (octal, 15) all count. The kind is
// recognised only where the field allows no kText or kFailEntry, since any text is a text first.
constexpr unsigned kNumberText = 8;  // a text holding a number in C notation ("0x1F")
constexpr unsigned kObject = 16;
constexpr unsigned kList = 32;
constexpr unsigned kNull = 64;
// Lets false stand where true would be refused: kindOf maps false to kFalse only when kBool is not
// allowed as well.
constexpr unsigned kFalse = 128;      // false only (an absent part)
constexpr unsigned kFailEntry = 256;  // a text naming enclosure commands to fail (readFailEntry)

// The objects of the host file, each with its own fields.
enum class Shape {
    // A rule whose inner shape is None has object values whose fields go unchecked, apart from
    // their nesting depth.
    None,
    Root,
    Machine,
    Version,
    Registry,
    RegistryKey,
    Disk,
    Volume,
    Extent,
    Controller,
    Driver,
    Identity,
    Settings,
    Tasks,
    Schedule,
    ScheduleSlot,
    Window,
    Bbu,
    Drive,
    Stats,
    Average,
    Sample,
    LongCommand,
    Extended,
    Unit,
    Subunit,
    Phy,
    Enclosures,
    Enclosure,
    Element,
    EnclosureElement,
    Layout,
    PageCodes,
    PageLengths,
    Event,
    Capture,
    ImageDownload,
    FirmwareImage,
    Perf,
    DpmConfig,
    Fault,
    Match,
    Action,
    // Sizes RuleTable's table of "*" rules, so it has to stay the last enumerator.
    Count,  // the number of shapes
};

constexpr uint64_t kU8 = 0xFF;
constexpr uint64_t kU16 = 0xFFFF;
constexpr uint64_t kU32 = 0xFFFFFFFF;
constexpr uint64_t kU64 = std::numeric_limits<uint64_t>::max();
// Kept signed because FieldRule::min is signed; the positive bounds below are unsigned so that a
// max can reach the full uint64_t range.
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr uint64_t kI32Max = std::numeric_limits<int32_t>::max();
constexpr uint64_t kI64Max = std::numeric_limits<int64_t>::max();
// The highest port number. Settings "ports" is a count and so may reach kMaxPort + 1 (128).
constexpr uint64_t kMaxPort = 127;

// With kCode a value may be written either as a JSON number or as a text such as "0x1F"; both are
// checked against the same range.
constexpr unsigned kCode = kNumber | kNumberText;  // "0x..." texts welcome
constexpr unsigned kNamed = kNumber | kText;       // a name or its number

// For a list, min and max apply to each element that is a number. When kinds allows both a number
// and a list (the enclosure "slots" field, for example), the one range bounds the number itself
// and any numeric items.
struct FieldRule {
    Shape shape;       // the object the field belongs to
    const char* name;  // its key; "*" any key
    unsigned kinds;    // what its value may be
    // Signed so that ranges such as -32768 to 32767 or -1 to 255 can be stated, while max stays
    // unsigned for values up to 2^64-1.
    int64_t min;       // the range of a number (of the value or of a list's elements)
    uint64_t max;
    Shape inner = Shape::None;  // the fields of an object value, or of each object in a list
    unsigned items = 0;         // what each element of a list may be
};

// Every documented field of the host file (emulator/README.md).
const FieldRule kFields[] = {
    {Shape::Root, "format", kNumber, 1, 1},
    {Shape::Root, "request_log", kText, 0, 0},
    {Shape::Root, "request_log_data", kBool | kNumber, 0, kU32},
    {Shape::Root, "machine", kObject, 0, 0, Shape::Machine},
    {Shape::Root, "faults", kList, 0, 0, Shape::Fault, kObject},

    {Shape::Machine, "administrator", kBool, 0, 0},
    {Shape::Machine, "host_name", kText, 0, 0},
    {Shape::Machine, "domain", kText, 0, 0},
    {Shape::Machine, "common_app_data", kText, 0, 0},
    {Shape::Machine, "windows_directory", kText, 0, 0},
    {Shape::Machine, "time_ms", kNumber, 0, kI64Max},
    {Shape::Machine, "version", kObject, 0, 0, Shape::Version},
    {Shape::Machine, "controllers", kList, 0, 0, Shape::Controller, kObject},
    {Shape::Machine, "disks", kList, 0, 0, Shape::Disk, kObject},
    {Shape::Machine, "volumes", kList, 0, 0, Shape::Volume, kObject},
    {Shape::Machine, "registry", kObject, 0, 0, Shape::Registry},

    {Shape::Version, "major", kNumber, 0, kU32},
    {Shape::Version, "minor", kNumber, 0, kU32},
    {Shape::Version, "build", kNumber, 0, kU32},
    {Shape::Version, "platform_id", kNumber, 0, kU32},
    {Shape::Version, "service_pack", kText, 0, 0},
    {Shape::Version, "service_pack_major", kNumber, 0, kU16},
    {Shape::Version, "service_pack_minor", kNumber, 0, kU16},
    {Shape::Version, "suite_mask", kNumber, 0, kU16},
    {Shape::Version, "product_type", kNumber, 0, kU8},
    {Shape::Version, "product_info", kNumber, 0, kU32},
    {Shape::Version, "architecture", kNumber, 0, kU16},
    {Shape::Version, "server_r2", kNumber, kI32Min, kI32Max},
    {Shape::Version, "native_system_info", kBool, 0, 0},
    {Shape::Version, "get_product_info", kBool, 0, 0},

    {Shape::Registry, "*", kObject, 0, 0, Shape::RegistryKey},
    {Shape::RegistryKey, "*", kNumber, 0, kU32},

    {Shape::Disk, "controller", kNumber, -1, kU8},
    {Shape::Disk, "parent_dev_inst", kNumber, 0, kU32},
    {Shape::Disk, "target", kNumber, 0, kU8},
    {Shape::Disk, "disk_number", kNumber, 0, kU32},
    {Shape::Disk, "instance_id", kText, 0, 0},
    {Shape::Disk, "dev_inst", kNumber, 0, kU32},
    {Shape::Disk, "present", kBool, 0, 0},
    {Shape::Disk, "needs_restart", kBool, 0, 0},
    {Shape::Disk, "disk_parameters_key", kBool, 0, 0},
    {Shape::Disk, "unit_disk", kBool, 0, 0},

    {Shape::Volume, "name", kText, 0, 0},
    {Shape::Volume, "instance_id", kText, 0, 0},
    {Shape::Volume, "dev_inst", kNumber, 0, kU32},
    {Shape::Volume, "present", kBool, 0, 0},
    {Shape::Volume, "in_use", kBool, 0, 0},
    {Shape::Volume, "extents", kList, 0, 0, Shape::Extent, kObject},
    {Shape::Extent, "disk_number", kNumber, 0, kU32},
    {Shape::Extent, "offset", kNumber, 0, kI64Max},
    {Shape::Extent, "length", kNumber, 0, kI64Max},

    {Shape::Controller, "device_type", kNumber, 1, 6},
    {Shape::Controller, "instance_id", kText, 0, 0},
    {Shape::Controller, "present", kBool, 0, 0},
    {Shape::Controller, "ui_number", kNumber, 0, kU32},
    {Shape::Controller, "slot", kNumber, 0, kU16},
    {Shape::Controller, "dev_inst", kNumber, 0, kU32},
    {Shape::Controller, "driver", kObject, 0, 0, Shape::Driver},
    {Shape::Controller, "management_lock", kBool, 0, 0},
    {Shape::Controller, "management_lock_expires", kNumber, 0, kI64Max},
    {Shape::Controller, "identity", kObject, 0, 0, Shape::Identity},
    {Shape::Controller, "settings", kObject, 0, 0, Shape::Settings},
    {Shape::Controller, "tasks", kObject, 0, 0, Shape::Tasks},
    {Shape::Controller, "schedule", kObject, 0, 0, Shape::Schedule},
    {Shape::Controller, "bbu", kObject, 0, 0, Shape::Bbu},
    {Shape::Controller, "drives", kList, 0, 0, Shape::Drive, kObject},
    {Shape::Controller, "new_drives", kList, 0, 0, Shape::Drive, kObject},
    {Shape::Controller, "removed_drives", kList, 0, 0, Shape::Drive, kObject},
    {Shape::Controller, "units", kList, 0, 0, Shape::Unit, kObject},
    {Shape::Controller, "foreign_units", kList, 0, 0, Shape::Unit, kObject},
    {Shape::Controller, "exported_units", kList, 0, 0, Shape::Unit, kObject},
    {Shape::Controller, "phys", kList, 0, 0, Shape::Phy, kObject},
    {Shape::Controller, "enclosures", kObject, 0, 0, Shape::Enclosures},
    {Shape::Controller, "events", kList, 0, kU16, Shape::Event, kObject | kNumber},
    {Shape::Controller, "capture", kObject, 0, 0, Shape::Capture},
    {Shape::Controller, "auto_detect_off", kList, 0, kMaxPort, Shape::None, kNumber},
    {Shape::Controller, "image_download", kObject, 0, 0, Shape::ImageDownload},
    {Shape::Controller, "perf", kObject, 0, 0, Shape::Perf},
    {Shape::Controller, "error_log", kText, 0, 0},
    {Shape::Controller, "media_scan", kBool, 0, 0},
    {Shape::Controller, "new_unit_write_cache", kBool, 0, 0},
    {Shape::Controller, "firmware_image", kObject, 0, 0, Shape::FirmwareImage},

    {Shape::Driver, "name", kText, 0, 0},
    {Shape::Driver, "version", kList, 0, kU16, Shape::None, kNumber},
    {Shape::Driver, "srl_min", kNumber, 0, kU16},
    {Shape::Driver, "srl_max", kNumber, 0, kU16},

    {Shape::Identity, "boot_loader", kText, 0, 0},
    {Shape::Identity, "firmware", kText, 0, 0},
    {Shape::Identity, "bios", kText, 0, 0},
    {Shape::Identity, "pcb", kText, 0, 0},
    {Shape::Identity, "achip", kText, 0, 0},
    {Shape::Identity, "pchip", kText, 0, 0},
    {Shape::Identity, "model", kText, 0, 0},
    {Shape::Identity, "serial", kText, 0, 0},
    {Shape::Identity, "memory", kNumber, 0, kU32},
    {Shape::Identity, "compat_level", kNumber, 0, kU32},
    {Shape::Identity, "model_code", kNumber, 0, kU32},
    {Shape::Identity, "srl", kNumber, kI32Min, kI32Max},
    {Shape::Identity, "features", kNumber, 0, kU64},

    {Shape::Settings, "ports", kNumber, 0, kMaxPort + 1},
    {Shape::Settings, "spinups", kNumber, 0, kU8},
    {Shape::Settings, "stagger", kNumber, 0, kU8},
    {Shape::Settings, "av_mode", kNumber, 0, kU8},
    {Shape::Settings, "log_size", kNumber, 0, kU16},
    {Shape::Settings, "export_jbod", kNumber, 0, kU8},
    {Shape::Settings, "on_degrade", kNumber, 0, kU8},
    {Shape::Settings, "coercion", kNumber, 0, kU64},
    {Shape::Settings, "ignore_fua", kNumber, 0, kU8},
    {Shape::Settings, "force_drive_cache", kNumber, 0, kU8},
    {Shape::Settings, "multi_lun", kNumber, 0, kU8},
    {Shape::Settings, "host_bus", kNumber, 0, kU32},
    {Shape::Settings, "auto_rebuild", kNumber, 0, kU8},
    {Shape::Settings, "lun_size", kNumber, 0, kU64},
    {Shape::Settings, "sata_link_limit", kNumber, 0, kU8},
    {Shape::Settings, "sas_link_limit", kNumber, 0, kU8},
    {Shape::Settings, "max_units", kNumber, 0, kU16},
    {Shape::Settings, "max_drives_per_unit", kNumber, 0, kU16},
    {Shape::Settings, "max_active_units", kNumber, 0, kU16},
    {Shape::Settings, "mode_page_control", kNumber, 0, kU8},
    {Shape::Settings, "lba_reordering", kNumber, 0, kU8},

    {Shape::Tasks, "rebuild_schedule_mode", kNumber, 0, kU8},
    {Shape::Tasks, "verify_schedule_mode", kNumber, 0, kU8},
    {Shape::Tasks, "rebuild_rate", kNumber, 1, 5},
    {Shape::Tasks, "verify_rate", kNumber, 1, 5},
    {Shape::Tasks, "selftest_flags", kNumber, 0, kU16},
    {Shape::Tasks, "verify_start", kNumber, 0, kU16},
    {Shape::Tasks, "rebuild_mode", kNumber, 0, kU8},
    {Shape::Tasks, "verify_mode", kNumber, 0, kU8},
    {Shape::Tasks, "rate_code_a", kNumber, 0, kU8},
    {Shape::Tasks, "rate_code_b", kNumber, 0, kU8},

    {Shape::Schedule, "*", kObject, 0, 0, Shape::ScheduleSlot},
    {Shape::ScheduleSlot, "selftest_start", kNumber, 0, kU16},
    {Shape::ScheduleSlot, "rebuild", kObject, 0, 0, Shape::Window},
    {Shape::ScheduleSlot, "verify", kObject, 0, 0, Shape::Window},
    {Shape::Window, "start", kNumber, 0, kU16},
    {Shape::Window, "duration", kNumber, 0, kU16},

    {Shape::Bbu, "present", kBool, 0, 0},
    {Shape::Bbu, "battery", kBool, 0, 0},
    {Shape::Bbu, "ready", kBool, 0, 0},
    {Shape::Bbu, "enabled", kBool | kNumber, 0, kU8},  // a write stores the number
    {Shape::Bbu, "voltage", kNamed, 0, 7},
    {Shape::Bbu, "temperature", kNamed, 0, 7},
    {Shape::Bbu, "status", kNamed, 0, kU8},
    {Shape::Bbu, "status_word", kNumber, 0, kU32},
    {Shape::Bbu, "serial", kText, 0, 0},
    {Shape::Bbu, "firmware", kText, 0, 0},
    {Shape::Bbu, "boot_loader", kText, 0, 0},
    {Shape::Bbu, "pcb", kNumber, 0, kU8},
    {Shape::Bbu, "info", kText, 0, 0},
    {Shape::Bbu, "install_date", kText, 0, 0},
    {Shape::Bbu, "last_test_date", kText, 0, 0},
    {Shape::Bbu, "backup_hours", kNumber, 0, kU8},

    {Shape::Drive, "port", kNumber, 0, kMaxPort},
    {Shape::Drive, "capacity", kNumber, 0, kU64},
    {Shape::Drive, "model", kText, 0, 0},
    {Shape::Drive, "serial", kText, 0, 0},
    {Shape::Drive, "firmware", kText, 0, 0},
    {Shape::Drive, "status", kNumber, 0, kU8},
    {Shape::Drive, "present", kBool, 0, 0},
    {Shape::Drive, "unit", kNumber, 0, kU8},
    {Shape::Drive, "unit_flags", kNumber, 0, kU8},
    {Shape::Drive, "queuing_supported", kNumber, 0, kU8},
    {Shape::Drive, "queuing_enabled", kNumber, 0, kU8},
    {Shape::Drive, "link_speed_supported", kNumber, 0, kU8},
    {Shape::Drive, "link_speed", kNumber, 0, kU8},
    {Shape::Drive, "reallocated_sectors", kNumber, 0, kU16},
    {Shape::Drive, "power_on_hours", kNumber, 0, kU16},
    {Shape::Drive, "temperature", kNumber, -32768, 32767},
    {Shape::Drive, "interface", kNumber, 0, kU8},
    {Shape::Drive, "port_count", kNumber, 0, kU8},
    {Shape::Drive, "connections", kNumber, 0, kU8},
    {Shape::Drive, "wwn", kCode, 0, kU64},
    {Shape::Drive, "enclosure", kNumber, 0, kU8},
    {Shape::Drive, "slot", kNumber, 0, kU8},
    {Shape::Drive, "phy", kNumber, 0, kU8},
    {Shape::Drive, "spindle_speed", kNumber, 0, kU16},
    {Shape::Drive, "smart", kList, 0, kU8, Shape::None, kNumber},
    {Shape::Drive, "stats", kObject, 0, 0, Shape::Stats},
    {Shape::Drive, "import", kObject, 0, 0, Shape::Unit},

    {Shape::Stats, "average", kObject, 0, 0, Shape::Average},
    {Shape::Stats, "average_on_disk", kObject, 0, 0, Shape::Average},
    {Shape::Stats, "samples", kList, 0, 0, Shape::Sample, kObject},
    {Shape::Stats, "long_commands", kList, 0, 0, Shape::LongCommand, kObject},
    {Shape::Stats, "long_commands_on_disk", kList, 0, 0, Shape::LongCommand, kObject},
    {Shape::Stats, "extended", kObject, 0, 0, Shape::Extended},
    {Shape::Average, "iops", kNumber, 0, kU32},
    {Shape::Average, "kbps", kNumber, 0, kU32},
    {Shape::Average, "response_ms", kNumber, 0, kU32},
    {Shape::Average, "queue_depth", kNumber, 0, kU32},
    {Shape::Average, "histogram", kList, 0, kU32, Shape::None, kNumber},
    {Shape::Sample, "valid", kBool, 0, 0},
    {Shape::Sample, "queue_depth", kNumber, 0, kU16},
    {Shape::Sample, "size", kNumber, 0, kU32},
    {Shape::Sample, "start", kNumber, 0, kU32},
    {Shape::Sample, "end", kNumber, 0, kU32},
    {Shape::LongCommand, "start", kNumber, 0, kU32},
    {Shape::LongCommand, "end", kNumber, 0, kU32},
    {Shape::LongCommand, "time", kNumber, 0, kU32},
    {Shape::LongCommand, "cdb", kText | kList, 0, kU8, Shape::None, kNumber},
    {Shape::Extended, "sectors_read", kNumber, 0, kU32},
    {Shape::Extended, "sectors_written", kNumber, 0, kU32},
    {Shape::Extended, "sectors_written_fua", kNumber, 0, kU32},
    {Shape::Extended, "reads", kNumber, 0, kU32},
    {Shape::Extended, "writes", kNumber, 0, kU32},
    {Shape::Extended, "writes_fua", kNumber, 0, kU32},
    {Shape::Extended, "flushes", kNumber, 0, kU32},

    {Shape::Unit, "number", kNumber, 0, 31},
    {Shape::Unit, "type", kText, 0, 0},
    {Shape::Unit, "stripe", kNumber, 0, kU8},
    {Shape::Unit, "members", kList, 0, kMaxPort, Shape::None, kNumber | kNull},
    {Shape::Unit, "group", kNumber, 1, kU8},
    {Shape::Unit, "state", kText, 0, 0},
    {Shape::Unit, "progress", kNumber, 0, 100},
    {Shape::Unit, "member", kNumber, 0, kU8},
    {Shape::Unit, "paused", kBool, 0, 0},
    {Shape::Unit, "initialized", kBool, 0, 0},
    {Shape::Unit, "extension", kObject, 0, 0, Shape::Subunit},
    {Shape::Unit, "extensions", kList, 0, 0, Shape::Subunit, kObject},
    {Shape::Unit, "subunits", kList, 0, 0, Shape::Subunit, kObject},
    {Shape::Unit, "layouts", kList, 0, 0, Shape::Unit, kObject},
    {Shape::Unit, "code", kNumber, 0, kU8},
    {Shape::Unit, "capacity", kNumber, 0, kU64},
    {Shape::Unit, "volumes", kList, 0, kU64, Shape::None, kNumber},
    {Shape::Unit, "os_visible", kBool, 0, 0},
    {Shape::Unit, "flags", kNumber, 0, kU8},
    {Shape::Unit, "cache_bits", kNumber, 0, kU8},
    {Shape::Unit, "auto_verify", kNumber, 0, kU8},
    {Shape::Unit, "ecc_policy", kNumber, 0, kU8},
    {Shape::Unit, "name", kText, 0, 0},
    {Shape::Unit, "serial", kText, 0, 0},
    {Shape::Unit, "migrate_capacity", kNumber, 0, kU64},
    {Shape::Unit, "queuing", kNumber, 0, kU8},
    {Shape::Unit, "protection_21", kNumber, 0, kU8},
    {Shape::Unit, "protection_22", kNumber, 0, kU16},
    {Shape::Unit, "protection_23", kNumber, 0, kU16},
    {Shape::Unit, "p24", kNumber, 0, kU16},
    {Shape::Unit, "write_dpo", kNumber, 0, kU8},
    {Shape::Unit, "rapid_recovery", kNumber, 0, kU8},
    {Shape::Unit, "read_cache_bits", kNumber, 0, kU8},
    {Shape::Unit, "source", kObject, 0, 0, Shape::Unit},
    {Shape::Unit, "destination", kObject, 0, 0, Shape::Unit},
    {Shape::Unit, "status_byte", kNumber, 0, kU8},
    {Shape::Unit, "write_cache", kNumber, 0, kU8},
    {Shape::Subunit, "state", kText, 0, 0},
    {Shape::Subunit, "progress", kNumber, 0, 100},
    {Shape::Subunit, "member", kNumber, 0, kU8},
    {Shape::Subunit, "paused", kBool, 0, 0},
    {Shape::Subunit, "code", kNumber, 0, kU8},

    {Shape::Phy, "phy", kNumber, 0, kMaxPort},
    {Shape::Phy, "link_speed_supported", kNumber, 0, kU8},
    {Shape::Phy, "link_speed", kNumber, 0, kU8},
    {Shape::Phy, "link_speed_limit", kNumber, 0, kU8},
    {Shape::Phy, "device_type", kNumber, 0, kU8},
    {Shape::Phy, "sas_address", kCode, 0, kU64},

    {Shape::Enclosures, "protocol", kNamed, 0, kU8},
    {Shape::Enclosures, "ses_modes", kList, 0, kU8, Shape::None, kNumber},
    {Shape::Enclosures, "list", kList, 0, 0, Shape::Enclosure, kObject},
    {Shape::Enclosure, "port", kNumber, 0, 15},
    {Shape::Enclosure, "mode", kNumber, 0, kU8},
    {Shape::Enclosure, "vendor", kText, 0, 0},
    {Shape::Enclosure, "product", kText, 0, 0},
    {Shape::Enclosure, "revision", kText, 0, 0},
    {Shape::Enclosure, "inquiry_revision", kText, 0, 0},
    {Shape::Enclosure, "logical_id", kCode, 0, kU64},
    {Shape::Enclosure, "signature", kBool, 0, 0},
    {Shape::Enclosure, "help", kText, 0, 0},
    {Shape::Enclosure, "sub_enclosures", kList, 0, 0, Shape::Enclosure, kObject},
    {Shape::Enclosure, "slots", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "fans", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "power_supplies", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "temp_sensors", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "alarms", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "door_locks", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "voltage_sensors", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "expanders", kNumber | kList, 0, kU8, Shape::Element, kObject},
    {Shape::Enclosure, "enclosure", kObject | kFalse, 0, 0, Shape::EnclosureElement},
    {Shape::Enclosure, "slot_type", kNumber, 0, kU8},
    {Shape::Enclosure, "layout", kList, 0, 0, Shape::Layout, kObject},
    {Shape::Enclosure, "fahrenheit", kBool, 0, 0},
    {Shape::Enclosure, "global_flags", kList, 0, kU8, Shape::None, kNumber},
    {Shape::Enclosure, "fail", kList, 0, 0, Shape::None, kFailEntry},
    {Shape::Enclosure, "ignore_control", kBool, 0, 0},
    {Shape::Enclosure, "answer_page", kObject, 0, 0, Shape::PageCodes},
    {Shape::Enclosure, "page_length", kObject, 0, 0, Shape::PageLengths},
    {Shape::PageCodes, "*", kNumber, 0, kU8},
    {Shape::PageLengths, "*", kNumber, 0, kU16},
    {Shape::Layout, "type", kNamed, 0, kU8},
    {Shape::Layout, "count", kNumber, 0, kU8},
    {Shape::EnclosureElement, "failure", kBool, 0, 0},
    {Shape::EnclosureElement, "warning", kBool, 0, 0},
    {Shape::EnclosureElement, "identify", kBool, 0, 0},
    {Shape::EnclosureElement, "status", kNamed, 0, kU8},
    {Shape::Element, "identify", kBool, 0, 0},
    {Shape::Element, "status", kNamed, 0, kU8},
    {Shape::Element, "speed", kNumber, 0, 7},
    {Shape::Element, "rpm", kNumber, 0, kU16},
    {Shape::Element, "speeds", kList, 1, 7, Shape::None, kNumber},
    {Shape::Element, "off", kBool, 0, 0},
    {Shape::Element, "fail", kBool, 0, 0},
    {Shape::Element, "over_voltage", kBool, 0, 0},
    {Shape::Element, "under_voltage", kBool, 0, 0},
    {Shape::Element, "over_current", kBool, 0, 0},
    {Shape::Element, "temperature", kNumber | kNull, -20, 235},
    {Shape::Element, "thresholds", kNumber, 0, 15},
    {Shape::Element, "raw", kNumber, 0, kU8},
    {Shape::Element, "tones", kNumber, 0, 15},
    {Shape::Element, "tones_supported", kNumber, 0, 15},
    {Shape::Element, "muted", kBool, 0, 0},
    {Shape::Element, "remind", kBool, 0, 0},
    {Shape::Element, "sounding", kBool, 0, 0},
    {Shape::Element, "locked", kBool, 0, 0},
    {Shape::Element, "insert", kBool, 0, 0},
    {Shape::Element, "remove", kBool, 0, 0},
    {Shape::Element, "status_word", kNumber, 0, kU16},
    {Shape::Element, "port", kNumber, 0, kU8},

    {Shape::Event, "id", kNumber, 0, kU32},
    {Shape::Event, "time", kNumber, 0, kU32},
    {Shape::Event, "code", kCode, 0, kU16},
    {Shape::Event, "severity", kNamed, 0, kU8},
    {Shape::Event, "params", kText, 0, 0},
    {Shape::Event, "description", kText, 0, 0},
    {Shape::Event, "bytes", kList, 0, kU8, Shape::None, kNumber},
    {Shape::Event, "parameter", kNumber, 0, kU8},

    {Shape::Capture, "size", kNumber, 0, kU32},
    {Shape::Capture, "mode", kNumber, 0, kU32},
    {Shape::Capture, "control", kNumber, 0, kU32},
    {Shape::Capture, "host_mask", kNumber, 0, kU32},
    {Shape::Capture, "internal_mask", kNumber, 0, kU32},
    {Shape::Capture, "internal_unmask", kNumber, 0, kU32},
    {Shape::Capture, "segments", kNumber, 0, kU32},
    {Shape::Capture, "segment_size", kNumber, 0, kU32},
    {Shape::Capture, "segment_index", kNumber, 0, kU32},

    {Shape::ImageDownload, "size", kNumber, 0, kU32},
    {Shape::ImageDownload, "received", kNumber, 0, kU64},
    {Shape::ImageDownload, "sum", kNumber, 0, kU32},
    {Shape::ImageDownload, "checksum", kNumber, 0, kU32},
    {Shape::ImageDownload, "version", kText, 0, 0},
    {Shape::ImageDownload, "srl", kNumber, kI32Min, kI32Max},
    {Shape::FirmwareImage, "size", kNumber, 0, kU64},

    {Shape::Perf, "monitor", kBool | kNumber, 0, kU8},
    {Shape::Perf, "config", kObject | kList, 0, kU8, Shape::DpmConfig, kNumber},
    {Shape::Perf, "pending", kNumber, 0, kU16},
    {Shape::Perf, "pending_list", kList, 0, kU16, Shape::None, kNumber},
    {Shape::DpmConfig, "version", kNumber, 0, kU8},
    {Shape::DpmConfig, "capability", kNumber, 0, kU16},
    {Shape::DpmConfig, "samples", kNumber, 0, kU16},
    {Shape::DpmConfig, "long_commands", kNumber, 0, kU16},
    {Shape::DpmConfig, "tick_ns", kNumber, 0, kU32},

    {Shape::Fault, "match", kObject, 0, 0, Shape::Match},
    {Shape::Fault, "action", kObject, 0, 0, Shape::Action},
    {Shape::Fault, "count", kNamed, 0, kI64Max},
    {Shape::Fault, "skip", kNumber, 0, kI64Max},
    {Shape::Fault, "fired", kNumber, 0, kI64Max},
    {Shape::Match, "layer", kText, 0, 0},
    {Shape::Match, "kind", kText, 0, 0},
    {Shape::Match, "controller", kCode, 0, kU8},
    {Shape::Match, "opcode", kCode, 0, kU8},
    {Shape::Match, "table", kCode, 0, kU16},
    {Shape::Match, "parameter", kCode, 0, kU16},
    {Shape::Match, "code", kCode, 0, kU32},
    // An error of 0 is none: a rule that answers it fails nothing.
    {Shape::Action, "os_error", kCode, 1, kU32},
    {Shape::Action, "return_code", kCode, 1, kU32},
    {Shape::Action, "status", kCode, 0, kU8},
    {Shape::Action, "code", kCode, 1, kU16},
    {Shape::Action, "text", kText, 0, 0},
    {Shape::Action, "short_reply", kCode, 0, kU32},
};

// The rules of each shape by key, and its "*" rule: an open-addressed
// table filled once, on first use, that allocates nothing and has nothing
// to free when the program ends (the host file is checked on every run).
class RuleTable {
  public:
    // Each "*" rule goes to any_ rather than the hash slots. A later "*" rule of the same shape
    // would replace an earlier one there, unlike insert, where the first rule of a key is kept.
    RuleTable() {
        for (const FieldRule& rule : kFields) {
            if (rule.name[0] == '*' && rule.name[1] == '\0')
                any_[static_cast<size_t>(rule.shape)] = &rule;
            else
                insert(rule);
        }
    }

    // Linear probing from the key's home slot. An empty slot ends the search and yields the
    // shape's "*" rule, or null when the shape has none, which checkObject treats as an unknown
    // field. The loop always ends because the table is never more than half full.
    const FieldRule* find(Shape shape, std::string_view key) const {
        for (size_t at = slotOf(shape, key);; at = (at + 1) % kSlots) {
            const Slot& slot = slots_[at];
            if (slot.rule == nullptr)
                return any_[static_cast<size_t>(shape)];
            if (slot.rule->shape == shape && key == slot.name)
                return slot.rule;
        }
    }

  private:
    // Well over twice the rules, so that a search meets an empty slot soon.
    static constexpr size_t kSlots = 1024;
    // Keeps the load below one half, which is what lets find rely on reaching an empty slot.
    static_assert(sizeof kFields / sizeof kFields[0] * 2 < kSlots);

    // From the length and three letters: the keys are short words, and a
    // field check looks up every key of the host file.
    static size_t slotOf(Shape shape, std::string_view key) {
        // Example: key "port" of Shape::Drive (18) gives 4*0x9E37 + 'p'*0x3B1 + 't'*0x61 + 'r'*7 +
        // 18*0x2F5 = 293528. XOR with 293528 >> 10 (286) gives 292864 + 902, so probing starts at
        // slot 902.
        const size_t n = key.size();
        // An empty key has no letters to read, so only the shape picks its slot; key[0] is never
        // read.
        if (n == 0)
            return static_cast<size_t>(shape) % kSlots;
        // Goes through unsigned char so that bytes above 127 add positive amounts to the hash
        // rather than negative ones.
        const auto at = [&](size_t i) {
            return static_cast<size_t>(static_cast<unsigned char>(key[i]));
        };
        const size_t hash = n * 0x9E37u + at(0) * 0x3B1u + at(n - 1) * 0x61u + at(n / 2) * 0x7u +
                            static_cast<size_t>(shape) * 0x2F5u;
        return (hash ^ (hash >> 10)) % kSlots;
    }

    // The first rule of a key counts.
    void insert(const FieldRule& rule) {
        // The name view points at the rule's static text, so a slot owns nothing and needs no
        // freeing.
        const std::string_view name(rule.name);
        size_t at = slotOf(rule.shape, name);
        // When the same shape and key are already present the later rule is dropped, which keeps
        // the first rule of a key in force.
        for (; slots_[at].rule != nullptr; at = (at + 1) % kSlots) {
            if (slots_[at].rule->shape == rule.shape && slots_[at].name == name)
                return;
        }
        slots_[at] = Slot{&rule, name};
    }

    // A rule with its name's length, which a search compares first.
    struct Slot {
        const FieldRule* rule = nullptr;
        std::string_view name;
    };
    Slot slots_[kSlots] = {};
    const FieldRule* any_[static_cast<size_t>(Shape::Count)] = {};
};

// A function-local static, built once, on the first call; C++ makes that first construction happen
// once even when threads race to it. The table sits in static storage, not on the heap.
const FieldRule* ruleOf(Shape shape, const std::string& key) {
    static const RuleTable table;
    return table.find(shape, key);
}

// A number the value holds, as sign and magnitude.
struct Number {
    // Sign and magnitude together cover every int64_t negative and every uint64_t positive, which
    // no single built-in type holds.
    bool negative = false;
    uint64_t magnitude = 0;
};

// Only a digit may follow the optional '-', so " 5", "+5" and "--5" are refused before strtoull
// sees them, since strtoull would itself skip spaces and take a sign. Example: "-0x10" gives
// negative with magnitude 16.
bool numberInText(const std::string& text, Number* n) {
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    const char* digits = text.c_str() + (negative ? 1 : 0);
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(digits, &end, 0);
    // Refuses overflow (ERANGE), trailing characters such as "5 " or "0x1Fg", and an empty digit
    // run.
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    // "-0" counts as non-negative zero, so inRange judges it as 0.
    n->negative = negative && value != 0;
    n->magnitude = value;
    return true;
}

// The unsigned test comes first because is_number_integer is also true for unsigned values. A
// value above INT64_MAX would not survive get<int64_t>.
bool numberOf(const json& value, Number* n) {
    if (value.is_number_unsigned()) {
        n->magnitude = value.get<uint64_t>();
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        n->negative = v < 0;
        // Negating as unsigned gives INT64_MIN a magnitude of 2^63 without signed overflow.
        n->magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        return true;
    }
    return value.is_string() && numberInText(value.get<std::string>(), n);
}

// Example for the Drive temperature range -32768 to 32767: -40 passes (40 <= 32768), while 40000
// fails the max. For "format" (1 to 1), 0 fails the lower bound.
bool inRange(const Number& n, int64_t min, uint64_t max) {
    if (n.negative)
        return min < 0 && n.magnitude <= 0 - static_cast<uint64_t>(min);
    // When min is positive, the magnitude must reach min before max is checked; a min of 0 or
    // below leaves only the max to test.
    return min <= 0 || n.magnitude >= static_cast<uint64_t>(min) ? n.magnitude <= max : false;
}

// The kind a value is, among those `allowed`; 0 when it is none of them.
unsigned kindOf(const json& value, unsigned allowed) {
    // Returns the single kind bit the value matched, which checkValue then compares against one
    // kind at a time.
    if (value.is_boolean()) {
        if ((allowed & kBool) != 0)
            return kBool;
        // true, or false where kFalse is not allowed, gives 0, and that becomes an "expected ..."
        // error.
        return !value.get<bool>() ? allowed & kFalse : 0;
    }
    if (value.is_number_integer())
        return allowed & kNumber;
    if (value.is_string()) {
        // A field that takes any text never has its text parsed as a number, so "0x1F" in a kNamed
        // field is kept as a name.
        if ((allowed & (kText | kFailEntry)) != 0)
            return allowed & (kText | kFailEntry);
        Number n;
        // A text is kNumberText only when it parses in full as a number; otherwise the field that
        // allows only numbers refuses it.
        return numberInText(value.get<std::string>(), &n) ? allowed & kNumberText : 0;
    }
    if (value.is_object())
        return allowed & kObject;
    if (value.is_array())
        return allowed & kList;
    if (value.is_null())
        return allowed & kNull;
    return 0;  // a fraction
}

// Lists the allowed kinds in table order. Example: kCode gives "expected a whole number or a
// \"0x...\" text", and kNumber | kNull gives "expected a whole number or null".
std::string expected(unsigned kinds) {
    static const struct {
        unsigned kind;
        const char* name;
    } kNames[] = {{kBool, "true or false"}, {kNumber, "a whole number"},
                  {kText, "a text"},        {kNumberText, "a \"0x...\" text"},
                  {kObject, "an object"},   {kList, "a list"},
                  {kNull, "null"},          {kFalse, "false"},
                  {kFailEntry, "a text"}};
    std::string text;
    for (const auto& each : kNames) {
        // "a \"0x...\" text" is left out when any text is allowed, because "a text" already covers
        // it.
        if ((kinds & each.kind) == 0 || (each.kind == kNumberText && (kinds & kText) != 0))
            continue;
        text += (text.empty() ? "expected " : " or ") + std::string(each.name);
    }
    return text;
}

std::string rangeText(const std::string& shown, int64_t min, uint64_t max) {
    // A range of one value reads as a demand, e.g. a "format" of 2 gives "expected 1, not 2";
    // other ranges give e.g. "300 is out of range (0 to 255)".
    if (min >= 0 && static_cast<uint64_t>(min) == max)
        return "expected " + std::to_string(min) + ", not " + shown;
    return shown + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

// Where a value sits in the host file, spelled out only for an error:
// each step is a key of an object or an index of a list.
struct FieldPath {
    // Each step lives on the stack of the check that made it and points to its parent, so building
    // a path costs nothing until an error spells it out.
    const FieldPath* parent = nullptr;
    // Points at the key inside the JSON object being checked, and so is valid only while that
    // object lives.
    const std::string* key = nullptr;  // null: an index
    size_t index = 0;

    [[nodiscard]] std::string text() const {
        std::string above = parent != nullptr ? parent->text() : std::string();
        if (key == nullptr)
            return above + "[" + std::to_string(index) + "]";
        // Example: steps machine, controllers, index 0, drives, index 3 and port read
        // "machine.controllers[0].drives[3].port"; a key with nothing above it stands bare.
        return above.empty() ? *key : above + "." + *key;
    }
};

// The deepest nesting of objects and lists a host file may hold, the top
// level counting as one. The deepest host the program writes nests 11
// levels; the room above is for fields a newer version adds, which are
// kept as they are. A deeper nesting is no host's (a text that nests
// thousands of levels would be written back with an indent per level).
constexpr size_t kMaxNesting = 64;

bool isContainer(const json& value) {
    return value.is_object() || value.is_array();
}

// Whether `value`, at nesting level `level`, holds an object or list
// deeper than kMaxNesting. Looks no deeper than that.
bool nestsTooDeep(const json& value, size_t level) {
    // Numbers, texts, booleans and null add no level, however deep they sit.
    if (!isContainer(value))
        return false;
    // The top level is level 1, so the 65th container nested inside one another is the first that
    // is refused. The walk never goes deeper than that, which bounds its recursion.
    if (level > kMaxNesting)
        return true;
    for (const json& item : value) {
        if (nestsTooDeep(item, level + 1))
            return true;
    }
    return false;
}

// Always returns false, so callers can write `return refuseNesting(...)` to fail with the message
// set.
bool refuseNesting(const FieldPath& path, std::string* error) {
    *error = path.text() + ": nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
}

// The rules the fields of a list's last object had, by their place in it:
// the objects of one list mostly hold the same fields in the same order
// (their names sorted), so a field is mostly found where its rule was.
class RuleMemo {
  public:
    // Positions past kPlaces go straight to the table. A hit needs the same shape and key, and a
    // miss looks the key up again.
    const FieldRule* ruleOf(Shape shape, const std::string& key, size_t place) {
        if (place >= kPlaces)
            return emulator::ruleOf(shape, key);
        Entry& entry = entries_[place];
        if (entry.rule != nullptr && entry.rule->shape == shape && key == entry.name)
            return entry.rule;
        const FieldRule* rule = emulator::ruleOf(shape, key);
        // Only found rules are stored, so an unknown key does not evict the rule that its place
        // held for earlier objects.
        if (rule != nullptr)
            entry = Entry{rule, rule->name};
        return rule;
    }

  private:
    static constexpr size_t kPlaces = 32;
    struct Entry {
        const FieldRule* rule = nullptr;
        std::string_view name;
    };
    Entry entries_[kPlaces];
};

// Declared ahead because checkObject and checkValue call each other, one for each level of the
// tree.
bool checkObject(const json& object, Shape shape, const FieldPath* path, size_t level,
                 std::string* error, RuleMemo* memo = nullptr);

// A text of an enclosure's "fail" list: it names the commands to fail, or
// it would fail none.
bool checkFailEntry(const json& value, const FieldPath& path, std::string* error) {
    // kindOf gives kFailEntry only for a string, so the reference is always to a text.
    const std::string& text = value.get_ref<const std::string&>();
    FailEntry entry;
    if (readFailEntry(text, &entry))
        return true;
    *error = path.text() + ": \"" + text +
             "\" names no command to fail (\"inquiry\", or \"receive_diagnostic\", "
             "\"send_diagnostic\", \"read_buffer\" or \"write_buffer\", perhaps with a "
             "number 0-255)";
    return false;
}

// Checks one value, at nesting level `level`, against the kinds and range
// it may have; `inner` names the fields of an object value, whose rules
// `memo` may hold (when the value is an item of a list).
bool checkValue(const json& value, unsigned kinds, const FieldRule& rule, Shape inner,
                const FieldPath& path, size_t level, std::string* error, RuleMemo* memo = nullptr) {
    // Depth is checked before kind, so a container that is too deep is refused even when its kind
    // would also be wrong.
    if (isContainer(value) && level > kMaxNesting)
        return refuseNesting(path, error);
    const unsigned kind = kindOf(value, kinds);
    if (kind == 0) {
        *error = path.text() + ": " + expected(kinds);
        return false;
    }
    Number n;
    // A kNumber value always yields a Number. A kNumberText value is parsed here a second time,
    // having been parsed once in kindOf to find its kind.
    if ((kind == kNumber || kind == kNumberText) && numberOf(value, &n) &&
        !inRange(n, rule.min, rule.max)) {
        // A text is shown as it was written (e.g. "0x1FF"), and a JSON number as its dump.
        const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
        *error = path.text() + ": " + rangeText(shown, rule.min, rule.max);
        return false;
    }
    if (kind == kFailEntry && !checkFailEntry(value, path, error))
        return false;
    // Passing on the memo lets the objects of one list share rule positions, and the nested
    // object's fields are checked at this same level.
    if (kind == kObject && inner != Shape::None)
        return checkObject(value, inner, &path, level, error, memo);
    // An object that has no shape of its own is not read field by field; only its depth is
    // bounded.
    if (kind == kObject && nestsTooDeep(value, level))
        return refuseNesting(path, error);
    if (kind == kList) {
        // A fresh memo for each list, shared by all its items, so positions are learned only from
        // sibling objects.
        RuleMemo items;
        for (size_t i = 0; i < value.size(); ++i) {
            const FieldPath at{&path, nullptr, i};
            // Each element is checked against the rule's element kinds and the same min and max.
            // Example: auto_detect_off [3, 200] fails at "...auto_detect_off[1]: 200 is out of
            // range (0 to 127)".
            if (!checkValue(value[i], rule.items, rule, rule.inner, at, level + 1, error, &items))
                return false;
        }
    }
    return true;
}

// Checks the fields of `object`, at nesting level `level`.
bool checkObject(const json& object, Shape shape, const FieldPath* path, size_t level,
                 std::string* error, RuleMemo* memo) {
    // A field's position in iteration order, which for nlohmann::json's default sorted object map
    // is alphabetical.
    size_t place = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++place) {
        // Only objects that are list items have a memo; other objects ask the table directly.
        const FieldRule* rule =
            memo != nullptr ? memo->ruleOf(shape, it.key(), place) : ruleOf(shape, it.key());
        const FieldPath at{path, &it.key(), 0};
        if (rule == nullptr) {
            // A field the table does not know is left alone, within the
            // nesting any host may have.
            if (nestsTooDeep(it.value(), level + 1))
                return refuseNesting(at, error);
            continue;
        }
        // Values sit one level below their object. No memo is passed, so any list further down
        // gets its own.
        if (!checkValue(it.value(), rule->kinds, *rule, rule->inner, at, level + 1, error))
            return false;
    }
    return true;
}

// Line and column (from 1) of byte `offset` of `text`.
std::string placeOf(const std::string& text, size_t offset) {
    // Counts bytes, so a character of several UTF-8 bytes widens the column by each byte. An
    // offset past the end stops at the end of the text.
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where in `text` the token that `message` quotes ('...') first stands;
// the end of the text when it cannot be found.
size_t placeOfQuoted(const std::string& text, const std::string& message) {
    const size_t open = message.find('\'');
    const size_t close = message.rfind('\'');
    // With one apostrophe, or none, or nothing between two, there is no token to look for, so the
    // end of the text is given.
    if (open == std::string::npos || close <= open + 1)
        return text.size();
    // The first place the quoted text appears in the file is taken as the token's place.
    const size_t at = text.find(message.substr(open + 1, close - open - 1));
    return at != std::string::npos ? at : text.size();
}

// The lists of drives and units that wait for a newer-family controller's
// rescan; an older-family controller's drives say so themselves (their
// "status" and "import"), and it reads none of these.
constexpr const char* kNewerFamilyLists[] = {"new_drives", "foreign_units", "exported_units"};

// A field that an older-family controller (device type 1) does not have.
std::string olderFamilyFieldError(const json& state) {
    // Runs after the field walk, so any "device_type" present is already a whole number from 1 to
    // 6; comparing it with 1 therefore needs no type check.
    const json* controllers = controllersOf(state);
    if (controllers == nullptr)
        return std::string();
    for (size_t i = 0; i < controllers->size(); ++i) {
        const json& ctl = (*controllers)[i];
        const auto type = ctl.find("device_type");
        if (type == ctl.end() || *type != 1)
            continue;
        for (const char* list : kNewerFamilyLists) {
            // Only the first such list, of the first controller that holds one, is reported.
            if (ctl.contains(list)) {
                return "machine.controllers[" + std::to_string(i) + "]." + list +
                       ": not a field of an older-family controller (device_type 1)";
            }
        }
    }
    return std::string();
}

}  // namespace

// The checks run in a fixed order and the first error found is returned; an empty result means the
// file passed all of them. "format" is tested apart because the field walk only checks fields that
// are there and never requires one.
std::string findHostFieldError(const json& state) {
    if (!state.is_object())
        return "expected an object at the top level";
    if (state.find("format") == state.end())
        return "format: missing";
    std::string error;
    // The root is level 1 and has no path above it, so top-level keys appear bare in messages.
    if (!checkObject(state, Shape::Root, nullptr, 1, &error))
        return error;
    error = olderFamilyFieldError(state);
    // faultRulesError runs only when the earlier checks found nothing.
    return error.empty() ? faultRulesError(state) : error;
}

void checkHostFields(const json& state, const std::string& name) {
    const std::string error = findHostFieldError(state);
    // The message is prefixed with the host's name, giving "<name>: <path>: <problem>".
    if (!error.empty())
        throw platform::HostUnusable(name + ": " + error);
}

// Reads and checks the text in one step. The three catch clauses turn parser errors, numbers too
// large and memory exhaustion into HostUnusable; the result is moved out of its holder only after
// every check has passed.
json parseHostFile(const std::string& text, const std::string& path) {
    SafelyFreedJson state;
    try {
        readHostText(text, state.value);
        checkHostFields(state.value, path);
    } catch (const json::parse_error& e) {
        // The byte the parser stopped at is one past the fault.
        const size_t at = e.byte > 0 ? e.byte - 1 : 0;
        throw platform::HostUnusable(path + ": not valid JSON at " + placeOf(text, at));
    } catch (const json::out_of_range& e) {
        // A number too large for any number type; the library names it but
        // not its place.
        throw platform::HostUnusable(path + ": not valid JSON at " +
                                     placeOf(text, placeOfQuoted(text, e.what())) +
                                     " (a number too large)");
    } catch (const std::bad_alloc&) {
        // A file too large for the memory the program may take.
        throwOutOfMemory(path);
    }
    // Moving out avoids copying a tree that may be large.
    return std::move(state.value);
}

void throwOutOfMemory(const std::string& path) {
    // Gives one message for a host file that does not fit in memory.
    throw platform::HostUnusable(path + ": cannot read the emulated host file: not enough memory");
}

}  // namespace emulator
