#pragma once
// The roots of the campaign files: "campaign.save" (the cruiser and money at the end of each
// completed level, the levels whose story was watched) and "campaignFastData.save" (the
// dialogue stories already played).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cruiser/layout/ship_layout.h"
#include "persistence/nrbf/mapping.h"

namespace CampaignProgressSaver {

inline constexpr std::string_view kFileName = "campaign.save";
inline constexpr std::string_view kFastDataFileName = "campaignFastData.save";

/// The state at the end of one campaign level.
struct LevelData {
    std::optional<ShipLayout::Ship> ship;
    std::int64_t money = 0;
    std::int32_t levelID = 0;
    std::int32_t score = 0;
    bool operator==(const LevelData&) const = default;
};

struct CampaignData {
    struct FastData {
        std::optional<std::vector<std::string>> dialoguesWatched = std::vector<std::string>{};
        bool operator==(const FastData&) const = default;
    };

    /// At most one entry per level, in order of last recording.
    std::optional<std::vector<LevelData>> levels = std::vector<LevelData>{};
    std::optional<std::vector<std::int32_t>> preLevelStoriesWatched = std::vector<std::int32_t>{};
    // AdditionalData: reserved, always stored as null.
    /// The full path the campaign was loaded from, as stored.
    std::string fileName;
    bool operator==(const CampaignData&) const = default;
};

}  // namespace CampaignProgressSaver

template <>
struct nrbf::Schema<CampaignProgressSaver::LevelData> {
    static constexpr std::string_view name = "CampaignProgressSaver+LevelData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("ship", s.ship);
        io.field("money", s.money);
        io.field("levelID", s.levelID);
        io.field("score", s.score);
    }
};

template <>
struct nrbf::Schema<CampaignProgressSaver::CampaignData> {
    static constexpr std::string_view name = "CampaignProgressSaver+CampaignData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("levels", s.levels);
        io.list("preLevelStoriesWatched", s.preLevelStoriesWatched);
        io.nullMember("AdditionalData", nrbf::MemberType::object());
        io.field("fileName", s.fileName);
    }
};

template <>
struct nrbf::Schema<CampaignProgressSaver::CampaignData::FastData> {
    static constexpr std::string_view name = "CampaignProgressSaver+CampaignData+FastData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.list("dialoguesWatched", s.dialoguesWatched);
    }
};
