#pragma once
// The player's settings: the text language, three volumes and whether gameplay reports may be
// sent, stored as the root of "settings.save" and taken from and applied to the global state
// (Common), whether the first-run hint has been seen and whether the player has chosen the
// language yet.

#include <optional>
#include <string_view>

#include "core/language.h"
#include "persistence/nrbf/mapping.h"

class Settings {
  public:
    /// Named with its slash, as the game always has; SaveFile::path joins it the same way.
    static constexpr std::string_view kFileName = "/settings.save";

    Language language = Language::Rus;
    float GlobalVolume = 0;
    float MusicVolume = 0;
    float SFXVolume = 0;
    /// The first-run hint has been shown. Stored last and only read when present, so files
    /// written before it load with false, and readers that look members up by name (or read
    /// the first four in order) still read files that carry it.
    bool firstRunHintSeen = false;
    /// Gameplay reports may be sent (Common::SendStatistics). Added after the first-run mark
    /// and read the same way: files without it keep the reports on, as they always were.
    bool sendStatistics = true;
    /// The player has chosen the language (on the menu, the settings panel or the command
    /// line). A battle started before any choice stores the first-run mark with this false, so
    /// the menu still asks; files from before this member count as chosen.
    bool languageChosen = true;

    /// Copies the current language, volumes and report switch from the global state into the
    /// record.
    void GetCurrentSettings();
    /// Writes the record into the global state (the language relabels, the volumes set the mixer,
    /// the switch allows or stops the reports).
    void Apply() const;
    /// Takes the current settings, then writes the record to "settings.save"; throws SaveError
    /// when the file cannot be written.
    void Save();
    /// Nothing when there is no settings file; the stored record otherwise (a damaged file
    /// throws nrbf::FormatError).
    static std::optional<Settings> Load();
    Settings Clone() const { return *this; }

    bool operator==(const Settings&) const = default;
};

template <>
struct nrbf::Schema<Settings> {
    static constexpr std::string_view name = "Settings";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("language", s.language);
        io.field("GlobalVolume", s.GlobalVolume);
        io.field("MusicVolume", s.MusicVolume);
        io.field("SFXVolume", s.SFXVolume);
        io.addedField("firstRunHintSeen", s.firstRunHintSeen);
        io.addedField("sendStatistics", s.sendStatistics);
        io.addedField("languageChosen", s.languageChosen);
    }
};
