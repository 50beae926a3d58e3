// Fault injection: rules kept in the host file's "faults" list that make
// one layer of the emulated host fail a request that matches them.
//
//   {"match": {"layer": "firmware", "opcode": "0x12", "table": "0x0402",
//              "parameter": 9},
//    "action": {"code": "0x010C"},
//    "count": "once"}
//
// Match keys: layer (os | driver | firmware), kind (the request log's kind;
// for os the call), and the numbers a request of that kind carries:
// controller (index), opcode, table (compared without bit 15), parameter,
// code (an I/O control code). Action keys, read by the layer that answers:
// os_error (os, driver), return_code and short_reply (driver), code with an
// optional text (the firmware's error; also a driver rule's, beside
// os_error or return_code). A short reply passes by a reply it would not
// cut. "status" is accepted and has no effect
// (emulator/README.md, "Fault rules"). Numbers may be written as JSON
// numbers or as "0x..." texts. A rule that could never fire, or fire and
// change nothing, is refused when the host file is read (faultRulesError).
// Count: "once", "always" or a number of firings; a spent rule stays in the
// list with count 0 and its "fired" total. Skip: how many matching requests
// pass before the rule fires (default 0), so that the Nth one fails.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace emulator {

struct FaultQuery {
    // Names the emulator itself spells: they outlive every query.
    std::string_view layer;
    std::string_view kind;
    int64_t controller = -1;
    int64_t opcode = -1;
    int64_t table = -1;
    int64_t parameter = -1;
    int64_t code = -1;
    int64_t reply = -1;  // the bytes a controller request returns whole
};

// What is wrong with the host's fault rules, as "faults[<i>].<field>: <why>":
// a rule whose match names a layer, kind or number that no request of its
// kind carries, or a controller no request of its kind reaches; whose
// action its layer does not read or cannot answer (the older family's
// packet status is one byte, and not 0; a short reply no longer than any
// reply); whose count is no count; or that an earlier rule, answering each
// request it matches for good, leaves nothing. Empty when every rule can
// fire and does what it names. The fields' types and
// ranges are checked before (emulator/host_schema.cpp).
[[nodiscard]] std::string faultRulesError(const nlohmann::json& state);

// The action of the first live rule that matches, with one firing used up;
// null when no rule fires. `stateChanged` (may be null) tells whether a
// rule's count or skip moved, so that the host file is written back.
[[nodiscard]] nlohmann::json takeFault(nlohmann::json& state, const FaultQuery& query,
                                       bool* stateChanged = nullptr);

// Whether some rule of `state` could still fire or count down its skip:
// while none can, no request changes the fault list.
[[nodiscard]] bool anyLiveFault(const nlohmann::json& state);

// A number of a fault rule or host-file field: a JSON number or a text in
// C notation ("0x10C", "268"); `fallback` when absent or malformed.
[[nodiscard]] int64_t numberField(const nlohmann::json& object, std::string_view key,
                                  int64_t fallback);
// The same of a value found already.
[[nodiscard]] int64_t numberValue(const nlohmann::json& value, int64_t fallback);

}  // namespace emulator
