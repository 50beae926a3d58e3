// The enclosure object: its construction with the loading of its elements,
// the element lookups and removal, and the two addressable subclasses.
#include "devices/enclosure.h"

#include <iostream>

#include "api/api.h"
#include "base/kv_exception.h"
#include "devices/alarm.h"
#include "devices/door.h"
#include "devices/fan.h"
#include "devices/power_supply.h"
#include "devices/slot.h"
#include "devices/temp_sensor.h"

namespace {

// The protocol byte of the library: 0 SAF-TE, 1 SES.
constexpr uint8_t kProtocolSafte = 0;
constexpr uint8_t kProtocolSes = 1;

// How one kind of element is listed and numbered. `parse` gives the element
// number (its second result); without it an element is numbered by its
// place in the list. A loader that `throws` ends the enclosure's building
// with the library's error where the others print their line and stop.
template <class List>
struct ElementLoad {
    int (*readList)(ObjectId, List*);
    int (*parse)(ObjectId, uint8_t*, uint8_t*);
    const char* prefix;
    const char* listError;
    const char* numberError;
    bool throws;
};

// Reads the element list of `enclosure` and fills `map` with one element
// per listed identifier, in list order. False when the list or a number
// cannot be read; the elements made before stay in the map.
template <class T, class List>
bool loadElements(Enclosure* enclosure, Enclosure::ElementMap<T>& map,
                  const ElementLoad<List>& load) {
    List list{};
    list.clear();
    if (load.readList(enclosure->getObjectId(), &list) != 0) {
        if (load.throws)
            throwApiError();
        std::cout << load.listError << std::endl;
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ObjectId elementId = list.ids[i];
        uint32_t elementNumber = static_cast<uint32_t>(i);
        if (load.parse != nullptr) {
            uint8_t enclosureIndex = 0;
            uint8_t parsed = 0;
            if (load.parse(elementId, &enclosureIndex, &parsed) != 0) {
                if (load.throws)
                    throwApiError();
                std::cout << load.numberError << std::endl;
                return false;
            }
            elementNumber = parsed;
        }
        const std::string elementName = load.prefix + std::to_string(elementNumber);
        map.insert_or_assign(elementName,
                             std::make_unique<T>(enclosure, elementName, elementNumber, elementId));
    }
    return true;
}

// The element `elementName` of `map` as a command object, or CLI `code`.
template <class T>
Object* findElement(const Enclosure::ElementMap<T>& map, const std::string& elementName,
                    CliCode code) {
    auto found = map.find(elementName);
    if (found == map.end())
        throwError(code);
    return found->second.get();
}

template <class T>
int removeElement(Enclosure::ElementMap<T>& map, const std::string& elementName) {
    map.erase(elementName);
    return 0;
}

}  // namespace

// controllerNumber starts as the controller part of the enclosure's id. The two subclasses
// overwrite it after this constructor returns, so every element is loaded while it still holds
// that value and while family is still 0.
Enclosure::Enclosure(const std::string& enclosureName, uint32_t enclosureNumber,
                     ObjectId enclosureId)
    : controllerNumber(enclosureId.controller()),
      name(enclosureName),
      number(enclosureNumber),
      id(enclosureId) {
    // The protocol is read before any element list, so a failed read throws before anything is
    // loaded. It is stored because the views compare against this text rather than asking the
    // library again.
    protocol = getProtocolText();
    path = "/" + name;

    // Each result is kept for the noElements test below. A list that reads fine but holds no ids
    // still counts as read.
    const bool fansRead = loadFans();
    const bool slotsRead = loadSlots();
    const bool suppliesRead = loadPowerSupplies();
    const bool sensorsRead = loadTempSensors();
    loadAlarms();
    // Doors are loaded too, so that their addresses ("edr" + number) reach
    // them; a door list that cannot be read leaves the enclosure without
    // doors.
    loadDoors();
    // noElements becomes 1 only when all four lists failed. Alarm and door results never count
    // toward it, so an enclosure with readable alarms but no other readable list still gets the
    // flag.
    if (!fansRead && !slotsRead && !suppliesRead && !sensorsRead)
        noElements = 1;
}

// Clearing the maps here destroys the elements in this order, fans first and tempSensors last,
// while the enclosure is still whole. Otherwise they would be destroyed in reverse member order.
Enclosure::~Enclosure() {
    fans.clear();
    slots.clear();
    alarms.clear();
    doors.clear();
    powerSupplies.clear();
    tempSensors.clear();
}

// Each call asks the library again. Any protocol code other than 0 or 1 gives "Unknown".
std::string Enclosure::getProtocolText() {
    uint8_t code = 0;
    if (Api::GetEnclosureProtocol(id, &code) != 0)
        throwApiError();
    if (code == kProtocolSafte)
        return "SAF-TE";
    if (code == kProtocolSes)
        return "SES";
    return "Unknown";
}

// A failed read is turned into an empty list rather than an error, so a controller whose list
// cannot be read simply builds no enclosures.
ObjectIdList16 Enclosure::readEnclosureIds(ObjectId controllerId) {
    ObjectIdList16 list{};
    list.clear();
    if (Api::GetEnclosureIdList(controllerId, &list) != 0)
        list.clear();
    return list;
}

// Both numbers start at 0 before the parse writes into them.
Enclosure::Numbers Enclosure::numbersOf(ObjectId enclosureId) {
    Numbers numbers;
    (void)Api::ParseEnclosureId(enclosureId, &numbers.controller, &numbers.enclosure);
    return numbers;
}

bool Enclosure::loadFans() {
    return loadElements(
        this, fans,
        ElementLoad<ObjectIdList16>{Api::GetFanIdList, Api::ParseFanId, "fan",
                                    "Error: Cannot get fan ID list from API",
                                    "Error: Cannot get fan number from API", false});
}

// Slots use a 128-entry list, while fans, power supplies, alarms and doors use 16 entries and
// temperature sensors use 32.
bool Enclosure::loadSlots() {
    return loadElements(
        this, slots,
        ElementLoad<ObjectIdList128>{Api::GetSlotIdList, Api::ParseSlotId, "slot",
                                     "Error: Cannot get slot ID list from API",
                                     "Error: Cannot get slot number from API", false});
}

bool Enclosure::loadPowerSupplies() {
    return loadElements(
        this, powerSupplies,
        ElementLoad<ObjectIdList16>{Api::GetPowerSupplyIdList, nullptr, "pwrs",
                                    "Error: Cannot get power supply ID list from API", "", false});
}

bool Enclosure::loadTempSensors() {
    return loadElements(
        this, tempSensors,
        ElementLoad<ObjectIdList32>{Api::GetTempSensorIdList, nullptr, "temp",
                                    "Error: Cannot get temp sensor ID list from API", "", false});
}

// The alarm loader is the only one that throws. Its error texts are empty because they are never
// printed.
bool Enclosure::loadAlarms() {
    return loadElements(
        this, alarms,
        ElementLoad<ObjectIdList16>{Api::GetAlarmIdList, Api::ParseAlarmId, "alm", "", "", true});
}

// Doors are loaded but do not count toward noElements.
bool Enclosure::loadDoors() {
    return loadElements(
        this, doors,
        ElementLoad<ObjectIdList16>{Api::GetDoorIdList, Api::ParseDoorId, "edr",
                                    "Error: Cannot get door ID list from API",
                                    "Error: Cannot get door number from API", false});
}

Object* Enclosure::getSlot(const std::string& elementName) {
    return findElement(slots, elementName, kNoSuchSlot);
}

Object* Enclosure::getFan(const std::string& elementName) {
    return findElement(fans, elementName, kNoSuchFan);
}

Object* Enclosure::getTempSensor(const std::string& elementName) {
    return findElement(tempSensors, elementName, kNoSuchTempSensor);
}

Object* Enclosure::getPowerSupply(const std::string& elementName) {
    return findElement(powerSupplies, elementName, kNoSuchPowerSupply);
}

// Alarms and doors have no code of their own and both raise kDeviceNotFound.
Object* Enclosure::getAlarm(const std::string& elementName) {
    return findElement(alarms, elementName, kDeviceNotFound);
}

Object* Enclosure::getDoor(const std::string& elementName) {
    return findElement(doors, elementName, kDeviceNotFound);
}

int Enclosure::removeSlot(const std::string& elementName) {
    return removeElement(slots, elementName);
}

int Enclosure::removeFan(const std::string& elementName) {
    return removeElement(fans, elementName);
}

int Enclosure::removeTempSensor(const std::string& elementName) {
    return removeElement(tempSensors, elementName);
}

int Enclosure::removePowerSupply(const std::string& elementName) {
    return removeElement(powerSupplies, elementName);
}

int Enclosure::removeAlarm(const std::string& elementName) {
    return removeElement(alarms, elementName);
}

int Enclosure::removeDoor(const std::string& elementName) {
    return removeElement(doors, elementName);
}

// The base constructor runs first and loads every element. Only then are the controller number and
// family taken from the owning controller, replacing the id's controller part and the 0 family.
EnclosureVantor::EnclosureVantor(ControllerView* owner, const std::string& enclosureName,
                                 uint32_t enclosureNumber, ObjectId enclosureId)
    : Enclosure(enclosureName, enclosureNumber, enclosureId) {
    controllerNumber = owner->getNumber();
    family = owner->getFamily();
}

EnclosureVantor::~EnclosureVantor() = default;

// The lookup runs after all elements are loaded. If it raises CLI 3 for a controller the command
// does not hold, the enclosure is already fully built when the exception leaves the constructor.
EnclosureTevrin::EnclosureTevrin(const ControllerLookup& controllerNamed,
                                 const std::string& enclosureName, uint32_t enclosureNumber,
                                 uint32_t controllerNumberOfEnclosure, ObjectId enclosureId)
    : Enclosure(enclosureName, enclosureNumber, enclosureId) {
    controllerNumber = controllerNumberOfEnclosure;
    // For example, a controllerNumberOfEnclosure of 2 looks up "c2" and copies that controller's
    // family.
    family = controllerNamed("c" + std::to_string(controllerNumber))->getFamily();
}

EnclosureTevrin::~EnclosureTevrin() = default;
