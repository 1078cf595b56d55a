#pragma once
// Every text the upgrade windows and their buttons put on screen.

#include "help/text_table.h"

namespace panels::text {

inline constexpr texts::TextKey kBigShipTitle{"panels.bigShip.title"};
inline constexpr texts::TextKey kShuttleTitle{"panels.shuttle.title"};
inline constexpr texts::TextKey kOpenBigShip{"panels.bigShip.open"};
inline constexpr texts::TextKey kOpenShuttle{"panels.shuttle.open"};
inline constexpr texts::TextKey kClose{"panels.close"};
/// The prefix of a row's level.
inline constexpr texts::TextKey kLevel{"panels.level"};
inline constexpr texts::TextKey kPriceHeader{"panels.priceHeader"};
inline constexpr texts::TextKey kBuyHint{"panels.buyHint"};
/// Row captions of the cruiser's window, in row order.
inline constexpr texts::TextKey kBigShipRows[] = {{"panels.row.attack"},
                                                  {"panels.row.armor"},
                                                  {"panels.row.gunRotationSpeed"},
                                                  {"panels.row.gunShootDistance"}};
/// Row captions of the shuttle's window, in row order.
inline constexpr texts::TextKey kShuttleRows[] = {
    {"panels.row.attack"},       {"panels.row.armor"},    {"panels.row.speed"},
    {"panels.row.acceleration"}, {"panels.row.handling"}, {"panels.row.magnet"},
    {"panels.row.health"}};

inline constexpr texts::TextKey kAll[] = {
    kBigShipTitle,   kShuttleTitle,   kOpenBigShip,    kOpenShuttle,    kClose,
    kLevel,          kPriceHeader,    kBuyHint,        kBigShipRows[0], kBigShipRows[1],
    kBigShipRows[2], kBigShipRows[3], kShuttleRows[2], kShuttleRows[3], kShuttleRows[4],
    kShuttleRows[5], kShuttleRows[6]};

}  // namespace panels::text
