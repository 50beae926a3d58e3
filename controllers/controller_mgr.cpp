/*
 * Builds one controller object for each id the library lists, then the enclosures of those
 * controllers, and answers the shell's controller-wide commands from that state. Construction
 * makes two passes over the same id list. discoverController fills controllers_, keyed "c" +
 * number. Only after that does discoverEnclosures fill the two enclosure maps, and the host-level
 * entries in those maps look controllers up by name. Commands either loop over controllers_ in key
 * order through forEachController or resolve one name through getController, which throws when the
 * name is missing. A controller's failure is swallowed while controllers are built, while
 * schedules are listed and during firmware update; elsewhere it ends the command.
 */
#include "controllers/controller_mgr.h"

#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "api/api.h"
#include "api/api_codes.h"
#include "base/help.h"
#include "base/kv_exception.h"
#include "base/shell_services.h"
#include "base/shell_words.h"
#include "controllers/controller_prane.h"
#include "controllers/controller_rhosk.h"
#include "controllers/controller_solvane.h"
#include "controllers/controller_vantor.h"
#include "devices/enclosure.h"
#include "units/logical_disk.h"

namespace {

// Enclosures of family 6 and 7 controllers stand below the host; from the
// newest family on, below their controller.
bool hasHostEnclosures(uint32_t family) {
    return family == kFamilySolvane || family == kFamilyTevrin;
}

}  // namespace

ControllerMgr::ControllerMgr() {
    ObjectIdList16 list{};
    list.zero();
    // A failed id list ends construction with the API error, before any controller is built.
    if (Api::GetControllerIdList(&list) != 0)
        throwApiError();
    // A controller that fails is reported inside discoverController and the loop goes on, so one
    // bad id leaves the other controllers usable.
    for (std::size_t i = 0; i < list.size(); ++i)
        discoverController(list.ids[i]);
    // Enclosures come after the loop, so every controller that could be built is already in
    // controllers_ when the host-level enclosures get their name lookup.
    discoverEnclosures(list);
}

ControllerMgr::~ControllerMgr() {
    controllers_.clear();
    summaryEnclosures_.clear();
    hostEnclosures_.clear();
}

std::unique_ptr<Controller> ControllerMgr::makeController(int32_t family, const std::string& name,
                                                          uint32_t number, ObjectId id) {
    // Families 6 and 7 share one class, and families 3, 4 and 8 have one class each; for example,
    // family 7 with number 2 gives a ControllerSolvane named "c2".
    switch (family) {
        case 3:
            return std::make_unique<ControllerPrane>(name, number, id);
        case 4:
            return std::make_unique<ControllerRhosk>(name, number, id);
        case 6:
        case 7:
            return std::make_unique<ControllerSolvane>(name, number, id);
        case 8:
            return std::make_unique<ControllerVantor>(name, number, id);
        default:
            // Every other code has no class and is refused with CLI error 4;
            // the other controllers work as usual.
            return nullptr;
    }
}

void ControllerMgr::discoverController(ObjectId id) {
    try {
        uint8_t number = 0;
        if (Api::ParseControllerId(id, &number) != 0)
            throwApiError();
        // The library answers a family only for a controller it could
        // classify; any other is not one this program can work with.
        uint32_t family = 0;
        if (Api::GetControllerFamily(id, &family) != 0)
            throwError(kFirmwareNotCompatible);
        // The number parsed from the id forms the key, so number 2 gives "c2".
        const std::string name = "c" + std::to_string(number);
        std::unique_ptr<Controller> controller =
            makeController(static_cast<int32_t>(family), name, number, id);
        if (!controller)
            throwError(kFirmwareNotCompatible);
        // A second id with the same number replaces the earlier object under that name.
        controllers_[name] = std::move(controller);
    } catch (KV_Exception& error) {
        // Only KV_Exception is caught, and the constructor's loop then continues with the next id.
        reportFailure(error);
    }
}

void ControllerMgr::reportFailure(KV_Exception& error) {
    std::cerr << error.getMessage() << std::endl << std::endl;
}

// Nothing here is caught: an enclosure that cannot be built ends the
// discovery, and with it the command, with its error.
void ControllerMgr::discoverEnclosures(const ObjectIdList16& list) {
    uint32_t hostNumber = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ObjectId controllerId = list.ids[i];
        uint32_t family = 0;
        // A controller whose family cannot be read gets no enclosures, just as discoverController
        // refuses it.
        if (Api::GetControllerFamily(controllerId, &family) != 0)
            continue;
        // The newest family and later get summary enclosures, families 6 and 7 get host-level
        // enclosures, and any other family gets none.
        if (static_cast<int32_t>(family) >= kFamilyVantor)
            addSummaryEnclosures(controllerId);
        else if (hasHostEnclosures(family))
            addHostEnclosures(controllerId, hostNumber);
    }
}

void ControllerMgr::addSummaryEnclosures(ObjectId controllerId) {
    // Each key joins the controller and enclosure numbers that the enclosure id carries, so
    // controller 0 with enclosure 1 gives "/c0/e1"; an equal key replaces the earlier entry.
    const ObjectIdList16 enclosures = Enclosure::readEnclosureIds(controllerId);
    for (std::size_t i = 0; i < enclosures.size(); ++i) {
        const ObjectId enclosureId = enclosures.ids[i];
        const Enclosure::Numbers numbers = Enclosure::numbersOf(enclosureId);
        const std::string key =
            "/c" + std::to_string(numbers.controller) + "/e" + std::to_string(numbers.enclosure);
        summaryEnclosures_.insert_or_assign(
            key, adoptTreeObject<Enclosure>(
                     std::make_unique<Enclosure>(key, numbers.enclosure, enclosureId)));
    }
}

// The host-level names run on across the controllers: "e" + the number of
// family 6 and 7 enclosures listed before. The enclosure of a controller
// that could not be built (whose failure was reported already) finds no
// controller and ends the command with CLI 3.
void ControllerMgr::addHostEnclosures(ObjectId controllerId, uint32_t& hostNumber) {
    const ObjectIdList16 enclosures = Enclosure::readEnclosureIds(controllerId);
    // The lookup captures this manager, which lets the enclosure resolve its controller by name
    // through getController; getController throws when the name is missing.
    const EnclosureTevrin::ControllerLookup controllerNamed =
        [this](const std::string& name) -> ControllerView* { return getController(name); };
    // hostNumber rises once per enclosure and is never reset between controllers: if the first
    // family 6 controller has two enclosures they become e0 and e1, and the next controller's
    // first enclosure is e2.
    for (std::size_t i = 0; i < enclosures.size(); ++i, ++hostNumber) {
        const ObjectId enclosureId = enclosures.ids[i];
        const Enclosure::Numbers numbers = Enclosure::numbersOf(enclosureId);
        const std::string name = "e" + std::to_string(hostNumber);
        hostEnclosures_.insert_or_assign(
            name, adoptTreeObject<Enclosure>(std::make_unique<EnclosureTevrin>(
                      controllerNamed, name, numbers.enclosure, numbers.controller, enclosureId)));
    }
}

Controller* ControllerMgr::getController(const std::string& name) {
    // The match is exact, so "c2" finds controller 2 but "c02" or "C2" does not.
    auto found = controllers_.find(name);
    if (found == controllers_.end())
        throwError(kNoSuchController);
    return found->second.get();
}

Enclosure* ControllerMgr::getEnclosure(const std::string& name) {
    // Only host-level enclosures are found here; the newest family's summary enclosures cannot be
    // reached by name.
    auto found = hostEnclosures_.find(name);
    if (found == hostEnclosures_.end())
        throwError(kNoSuchEnclosure);
    return found->second.get();
}

template <class Action>
void ControllerMgr::forEachController(Action action) {
    // The std::map order makes the visiting order the byte order of the names.
    for (auto& entry : controllers_)
        action(*entry.second);
}

void ControllerMgr::showControllers() {
    // With no controllers, a hint about drivers is printed instead of any table.
    if (controllers_.empty()) {
        std::cout << "\n"
                  << "No controller found.\n"
                  << "Make sure appropriate Orvo/Kivra device driver(s) are loaded." << std::endl;
        return;
    }
    // The old style prints a plain list of model and port count. The new style prints the column
    // header and then each controller's own summary row.
    if (!theShell->isNewOutputStyle()) {
        std::cout << "List of controllers" << std::endl << "-------------------" << std::endl;
        forEachController([](Controller& controller) {
            const std::string model = controller.getModel();
            const uint32_t ports = controller.getNumPorts();
            std::cout << "Controller " << controller.getNumber() << ": " << model << " "
                      << "(" << ports << ")" << std::endl;
        });
        return;
    }
    std::cout << "\n"
              << "Ctl   Model        (V)Ports  Drives   Units   NotOpt  RRate   VRate  BBU\n"
              << std::string(72, '-') << std::endl;
    forEachController([](Controller& controller) { controller.showSummaryRow(); });
}

void ControllerMgr::showEnclosures() {
    // One header flag spans both maps, so the header appears only before the very first row:
    // summary enclosures come first, host-level enclosures after.
    bool withHeader = true;
    for (auto& entry : summaryEnclosures_) {
        entry.second->showSummaryRow(withHeader);
        withHeader = false;
        // Output is flushed after each row, so every row is written out before the next one is
        // built.
        std::cout << std::flush;
    }
    for (auto& entry : hostEnclosures_) {
        entry.second->showLegacySummaryRow(withHeader);
        withHeader = false;
        std::cout << std::flush;
    }
}

void ControllerMgr::showAlarms() {
    forEachController([](Controller& controller) { controller.showAlarms(); });
}

void ControllerMgr::showAlarmsReverse(const std::string& word) {
    // The header is printed before the word is checked, and the check sits inside the loop. With
    // no controllers, any word is accepted and only the header appears. Help words show the show
    // command's help after the header. Any other word throws at the first controller.
    std::cout << "\n"
              << "Ctl  Date                        Severity  Alarm Message\n"
              << std::string(78, '-') << std::endl;
    for (auto& entry : controllers_) {
        if (word == "reverse") {
            entry.second->showAlarmsReverse();
        } else if (shell_words::isHelpWord(word)) {
            theShell->getHelp()->showShellHelp("show");
            return;
        } else {
            throwError(kInvalidShowArgument);
        }
    }
}

void ControllerMgr::showDiag() {
    forEachController([](Controller& controller) { controller.showDiag(); });
}

// The schedule views drop a controller's error without a message and go
// on with the next controller.
void ControllerMgr::showSchedules(void (Controller::*show)()) {
    // The member pointer selects which schedule each controller prints.
    forEachController([show](Controller& controller) {
        try {
            (controller.*show)();
        } catch (const KV_Exception&) {
        }
    });
}

void ControllerMgr::showRebuildSchedules() {
    showSchedules(&Controller::showRebuildSchedule);
}

void ControllerMgr::showVerifySchedules() {
    showSchedules(&Controller::showVerifySchedule);
}

void ControllerMgr::showSelftestSchedules() {
    showSchedules(&Controller::showSelftestSchedule);
}

int ControllerMgr::flush() {
    forEachController([](Controller& controller) {
        // Each controller gets an empty word stream, which is a flush with no arguments.
        std::istringstream none;
        controller.flush(none);
    });
    return 0;
}

int ControllerMgr::commit() {
    forEachController([](Controller& controller) { controller.commit(); });
    return 0;
}

int ControllerMgr::rescan(bool makeOsAware) {
    forEachController([makeOsAware](Controller& controller) { controller.rescan(makeOsAware); });
    return 0;
}

int ControllerMgr::rescanCommand(std::istream& words) {
    bool makeOsAware = true;
    // With no words at all, every controller is rescanned and made known to the OS.
    if (!shell_words::hasMoreWords(words)) {
        rescan(true);
        return 0;
    }
    std::set<std::string> names;
    std::string word;
    while (words >> word) {
        // Words are lower-cased first, so "C0" and "NoScan" are accepted. Any word starting with c
        // counts as a controller name, and the set drops duplicates and sorts them: "c1 noscan c0
        // c1" rescans c0 and then c1 without OS awareness.
        ShellServices::toLower(word);
        if (word[0] == 'c') {
            names.insert(word);
        } else if (word == "noscan") {
            makeOsAware = false;
        } else {
            // An unknown word throws before anything has been rescanned.
            throwError(kInvalidMaintArgument);
        }
    }
    // If only "noscan" was given, every controller is rescanned without OS awareness.
    if (names.empty()) {
        rescan(makeOsAware);
        return 0;
    }
    for (const std::string& name : names)
        getController(name)->rescan(makeOsAware);
    return 0;
}

int ControllerMgr::updateFirmware(std::istream& words) {
    if (controllers_.empty())
        throwError(kNoControllerDetected);
    // Every controller reads the same words of the update command from a
    // stream of its own.
    std::string text;
    std::string word;
    // The words are rejoined with one space after each, so "a b" becomes "a b " and every
    // controller's stream sees the same text.
    while (words >> word)
        text += word + " ";

    bool first = true;
    for (auto& entry : controllers_) {
        // Controllers below family 4 are skipped and do not use up the first flag.
        if (entry.second->getFamily() < 4)
            continue;
        try {
            std::istringstream updateWords(text);
            entry.second->updateCommand(updateWords, first);
        } catch (KV_Exception& error) {
            // One controller's failure is reported and the update goes on
            // with the next controller.
            std::cout << error.getMessage() << std::endl << std::endl;
        }
        // first turns false after the first controller that was attempted, even when its update
        // failed.
        first = false;
    }
    return 0;
}

void ControllerMgr::alarmsCommand(std::istream& words) {
    // Any word after the command is refused; only the bare command lists alarms.
    if (shell_words::hasMoreWords(words))
        throwError(kInvalidAlarmsArgument);
    showAlarms();
}

int ControllerMgr::schedCommand(std::istream& words) {
    std::string task;
    std::string name;
    // The first word picks the task and the second the controller, and the rest of the stream goes
    // to the controller's own parser. A missing name reads as empty and fails in getController.
    words >> task >> name;
    if (task == "rebuild")
        return getController(name)->schedRebuildCommand(words);
    if (task == "verify")
        return getController(name)->schedVerifyCommand(words);
    if (task == "selftest")
        return getController(name)->schedSelftestCommand(words);
    throwError(kInvalidSchedArgument);
}

int ControllerMgr::setCommand(std::istream& words) {
    std::string what;
    words >> what;
    // A "?" as first word shows help and skips every other check.
    if (what == "?") {
        theShell->getHelp()->showSetCommandHelp();
        return 0;
    }
    std::string controllerName;
    words >> controllerName;
    // At least one word must follow the controller name: "set rebuild c0 <value>" passes this
    // check, while "set rebuild c0" is refused.
    if (!shell_words::hasMoreWords(words))
        throwError(kInvalidSetArgument);
    // The comma expression runs the setter and then returns 0.
    if (what == "rebuild")
        return getController(controllerName)->setRebuildRate(words), 0;
    if (what == "verify")
        return getController(controllerName)->setVerifyRate(words), 0;
    if (what == "cache" || what == "autoverify" || what == "overwriteecc")
        return setUnitPolicy(what, controllerName, words);
    throwError(kInvalidSetArgument);
}

int ControllerMgr::setUnitPolicy(const std::string& what, const std::string& controllerName,
                                 std::istream& words) {
    // Family 3 controllers accept only the cache policy; for them the other two are refused before
    // any unit word is read.
    if (what != "cache" && getController(controllerName)->getFamily() == 3)
        throwError(kInvalidControllerOperation);
    std::string unitName;
    std::string value;
    words >> unitName >> value;
    // Only lower-case on and off are accepted, and nothing may follow them, as in "set autoverify
    // c0 u1 on".
    if (value != "on" && value != "off")
        throwError(kInvalidSetArgument);
    if (shell_words::hasMoreWords(words))
        throwError(kInvalidSetArgument);
    // The write cache reports its own progress; the other two policies
    // print theirs here.
    const bool ownProgress = what != "cache";
    // All argument checks come before this point, so a refused argument prints no progress text.
    if (ownProgress) {
        std::cout << (what == "autoverify" ? "Setting AutoVerify Policy on /"
                                           : "Setting Overwrite ECC Policy on /")
                  << controllerName << "/" << unitName << " to " << value << " ... " << std::flush;
    }
    int result = 0;
    try {
        result =
            applyUnitPolicy(what, getController(controllerName)->getUnit(unitName), value == "on");
    } catch (const KV_Exception&) {
        // "Failed." ends whatever progress line was started, and the error then goes on to the
        // caller.
        std::cout << "Failed." << std::endl;
        throw;
    }
    if (ownProgress)
        std::cout << "Done." << std::endl;
    // The write-cache result is checked only after a successful call; for the other two policies
    // it is 0.
    requireLockReleased(result);
    return 0;
}

int ControllerMgr::applyUnitPolicy(const std::string& what, LogicalDisk* unit, bool on) {
    // "quiet" is passed to the cache setter, and setUnitPolicy prints no progress of its own for
    // this policy.
    if (what == "cache")
        return unit->setWriteCache(on, "quiet");
    if (what == "autoverify")
        unit->setAutoverify(on);
    else
        unit->setIgnoreEcc(on);
    return 0;
}
