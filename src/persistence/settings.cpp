#include "persistence/settings.h"

#include "persistence/save_file.h"

void Settings::Save() const {
    SaveFile::write(kFileName, *this);
}

std::optional<Settings> Settings::Load() {
    return SaveFile::read<Settings>(kFileName);
}
