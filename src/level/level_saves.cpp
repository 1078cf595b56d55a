/*
 * Forwards the level's save commands to the installed LevelSaves service with fixed file names,
 * except for the endless delete, whose caller names the file.
 */
#include "core/services/level_saves.h"

#include "core/common_state.h"
#include "core/services/service.h"
#include "level/common_stuff.h"

namespace {
constexpr const char* kGeneralSave = "general.save";
constexpr const char* kEndlessSave = "endless.save";
}  // namespace

void CommonStuff::SaveGeneral() {
    services::service<LevelSaves>().SaveGeneral(kGeneralSave);
}

void CommonStuff::SaveEndless() {
    // The mode is tested first, so outside endless mode the service is not even looked up.
    if (Common::endlessMode) services::service<LevelSaves>().SaveEndless(kEndlessSave);
}

void CommonStuff::DeleteEndlessSave(const std::string& fileName) {
    if (Common::endlessMode) services::service<LevelSaves>().DeleteEndlessProgress(fileName);
}
