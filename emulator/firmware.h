// The controllers' firmware: the firmware commands that the drivers hand
// on, and the parameter tables of both controller families that the
// parameter commands read and write (emulator/param_catalogue.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "emulator/controller_model.h"
#include "emulator/param_catalogue.h"
#include "emulator/wire.h"

namespace emulator {

// What a firmware command, a driver request or any call of the emulated
// host changed of the machine, from the least to the most: the identify
// indicators of enclosure elements alone (which an enclosure's show sets
// and sets back to learn which elements have one: every element's but a
// slot's, whose identify only the user asks for; the host holds them until
// they are kept, see IndicatorChange), other settings of enclosure
// elements alone (either leaves what was gathered of the rest of the state
// as it was), or the state.
enum class MachineChange : uint8_t { None, EnclosureIndicators, EnclosureElements, State };

// Where an identify indicator of an SES enclosure element lies under its
// controller: the enclosure behind `port`, its sub-enclosure (an index in
// "sub_enclosures", or kWholeEnclosure for an enclosure described as one),
// the element list ("fans", ..., "enclosure" for the sub-enclosure's own
// element) and the element's place in it.
struct IndicatorPlace {
    int64_t port = 0;
    int64_t sub = 0;
    const char* list = "";
    size_t element = 0;

    [[nodiscard]] bool operator==(const IndicatorPlace& other) const;
};

// An indicator a command set. The host holds it until the library keeps
// the user's change or the command ends, and then writes what is left
// changed, so that one a show sets and sets back is never written
// (EmulatedHost::keepChanges, EmulatedHost::endCommand).
struct IndicatorChange {
    IndicatorPlace place;
    bool on = false;
};
using IndicatorChanges = std::vector<IndicatorChange>;

// What one firmware command did.
struct FirmwareResult {
    uint16_t code = 0;     // controller error code; 0 = success
    bool changed = false;  // the controller's state changed
    // How far the change reaches: the state, or enclosure elements alone
    // (no unit, drive or setting of the controller).
    MachineChange reach = MachineChange::State;
    std::string reason;  // why a malformed packet was refused (the request log's)
};

// A newer-family firmware command: `command` is the command area (the
// 128-byte FirmwareCommandHeader and the packet), `data` the data area;
// both are answered in place. The caller sets the packet status and the
// header texts from the result. Reads answer from `model`, the model of
// `controller`; changes go to `controller`, and the identify indicators it
// sets also join `indicators` when given.
FirmwareResult executeRhoskCommand(nlohmann::json& controller, const ControllerModel& model,
                                   ByteSpan command, ByteSpan data,
                                   IndicatorChanges* indicators = nullptr);

// An older-family 512-byte packet and its data area, answered in place;
// the status byte is set here.
FirmwareResult executePraneCommand(nlohmann::json& controller, const ControllerModel& model,
                                   Bytes& packet, Bytes& data);

// Fills the packet status and the FirmwareCommandHeader texts of a failed
// newer-family command: code at byte 22, the controller's text from byte
// 26 and its message after it.
void reportRhoskError(ByteSpan command, uint16_t code, const std::string& text);

// Sets the status byte (and the error number in byte 5) of a failed
// older-family packet.
void reportPraneError(Bytes& packet, uint16_t code);

// Byte offsets of the newer-family command area.
constexpr size_t kCmdHeaderSize = 128;
constexpr size_t kCmdErrorCode = 22;
constexpr size_t kCmdErrorText = 26;
constexpr size_t kCmdHeaderSizeByte = 124;
constexpr size_t kPacketStatus = 4;

}  // namespace emulator
