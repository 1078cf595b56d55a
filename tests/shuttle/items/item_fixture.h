/*
 * Builds the shared starting point of the item tests. Each template function makes a new object on
 * each call, so a test may change its gun or hull without touching another test's, and instanceOf
 * turns such a template into an item that counts as owned. ItemTest opens a scene, clears the
 * static state of Items::Stuff and collects log messages for logged to search. A derived SetUp has
 * to call the base one before it registers templates, because the base resets Stuff.
 */
#pragma once
// Small item templates with round numbers, an archive holding them, and the log's errors and
// warnings, for the item tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/engine_fixture.h"
#include "platform/log.h"
#include "shuttle/items/item.h"
#include "shuttle/items/stuff.h"

namespace item_testing {

/// damage 10 laser-bullet (range 4), fire rate 2 (1), velocity 10 (4), turning 100 (50),
/// range 8 (2); price 10, rank 3.
inline std::shared_ptr<Items::GunDetail> gunTemplate() {
    auto gun = std::make_shared<Items::GunDetail>();
    gun->key = "gun";
    gun->title = {"ru-gun", "Gun"};
    gun->damage = {10, 0, 0, 0, 0};
    // A range is scaled by a rarity's factor and added to the base: Legendary reaches at most 10 +
    // 1.0 x 4 = 14 damage, Damaged at least 10 - 0.5 x 4 = 8.
    gun->mutatableDamage = {4, 0, 0, 0, 0};
    gun->fireRate = 2;
    gun->mutatableFireRate = 1;
    gun->bulletVelocity = 10;
    gun->mutatableBulletVelocity = 4;
    gun->rotationSpeed = 100;
    gun->mutatableRotationSpeed = 50;
    gun->maxDistanceToTarget = 8;
    gun->mutatableMaxDistanceToTarget = 2;
    gun->price = 10;
    gun->rank = 3;
    return gun;
}

/// health 100 (40), speed 5 (2), thrust 8 (2), turning 200 (50), two gun sockets; price 20.
inline std::shared_ptr<Items::Hull> hullTemplate() {
    auto hull = std::make_shared<Items::Hull>();
    hull->key = "hull";
    hull->title = {"ru-hull", "Hull"};
    hull->maxHP = 100;
    hull->mutableMaxHP = 40;
    hull->maxSpeed = 5;
    hull->mutableMaxSpeed = 2;
    hull->acceleration = 8;
    hull->mutableAcceleration = 2;
    hull->angularSpeed = 200;
    hull->mutableAngularSpeed = 50;
    hull->GunSockets = {{-0.2f, 0}, {0.2f, 0}};
    hull->price = 20;
    hull->rank = 4;
    return hull;
}

/// An owned copy of a template.
template <class T>
std::shared_ptr<T> instanceOf(const std::shared_ptr<T>& base) {
    auto copy = std::make_shared<T>(*base);
    // Snapshots are refused for an item without this flag.
    copy->isInstance = true;
    return copy;
}

class ItemTest : public platform::testing::EngineTest {
  protected:
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int subscription = 0;

    void SetUp() override {
        scene();
        Items::Stuff::Reset();
        platform::Log::setStderrEnabled(false);
        // The callback holds this fixture's address, so TearDown must unsubscribe before the
        // fixture is destroyed.
        subscription = platform::Log::subscribe([this](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error) errors.push_back(e.message);
            if (e.level == platform::LogLevel::Warning) warnings.push_back(e.message);
        });
    }
    void TearDown() override {
        platform::Log::unsubscribe(subscription);
        platform::Log::setStderrEnabled(true);
        Items::Stuff::Reset();
    }

    bool logged(const std::vector<std::string>& log, const std::string& part) const {
        for (const std::string& e : log) {
            // A part of the message is enough, so tests need not repeat the details around it.
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace item_testing
