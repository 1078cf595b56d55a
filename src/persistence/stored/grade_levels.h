#pragma once
// The bought levels of the grade tree ("upgrades.save") and of the two older upgrade panels
// (the cruiser's and the shuttle's files), each one array of levels.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/nrbf/mapping.h"

namespace GradeTree {

inline constexpr std::string_view kFileName = "upgrades.save";

struct GradesData {
    /// Slot t holds the level of grade type t (1 to 11); slot 0 is never used.
    static constexpr std::size_t kSlots = 12;
    std::vector<std::int32_t> GradeLevels = std::vector<std::int32_t>(kSlots, 0);
    bool operator==(const GradesData&) const = default;
};

}  // namespace GradeTree

/// One level per cruiser upgrade row: attack, armor, gun rotation speed, gun shoot distance.
struct BigShipUpgrades {
    static constexpr std::string_view kEndlessFileName = "bigShipUpgrades.save";
    static constexpr std::string_view kCampaignFileName = "campaignbBigShipUpgrades.save";
    static constexpr std::size_t kRows = 4;
    std::vector<std::int32_t> grades = std::vector<std::int32_t>(kRows, 0);
    bool operator==(const BigShipUpgrades&) const = default;
};

/// One level per shuttle upgrade row: attack, armor, speed, acceleration, handling, magnet,
/// health.
struct ShuttleUpgrades {
    static constexpr std::string_view kCampaignFileName = "campaignGrades.save";
    static constexpr std::size_t kRows = 7;
    std::vector<std::int32_t> grades = std::vector<std::int32_t>(kRows, 0);
    bool operator==(const ShuttleUpgrades&) const = default;
};

template <>
struct nrbf::Schema<GradeTree::GradesData> {
    static constexpr std::string_view name = "GradeTree.GradesData";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.array("GradeLevels", s.GradeLevels);
    }
};

template <>
struct nrbf::Schema<BigShipUpgrades> {
    static constexpr std::string_view name = "BigShipUpgrades";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.array("grades", s.grades);
    }
};

template <>
struct nrbf::Schema<ShuttleUpgrades> {
    static constexpr std::string_view name = "ShuttleUpgrades";
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.array("grades", s.grades);
    }
};
