#include "core/common_state.h"
#include "level/common_stuff.h"
#include "core/level_hooks.h"
#include "cruiser/cruiser_hooks.h"

namespace {
constexpr const char* kGeneralSave = "general.save";
constexpr const char* kEndlessSave = "endless.save";
}  // namespace

void CommonStuff::SaveGeneral() {
    LevelHooks::Run(LevelHooks::saveGeneral, kGeneralSave);
}

void CommonStuff::SaveEndless() {
    if (Common::endlessMode) LevelHooks::Run(LevelHooks::saveEndless, kEndlessSave);
}

void CommonStuff::DeleteEndlessSave(const std::string& fileName) {
    if (Common::endlessMode && CruiserHooks::deleteEndlessProgress) {
        CruiserHooks::deleteEndlessProgress(fileName);
    }
}
