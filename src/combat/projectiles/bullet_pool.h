#pragma once
// The idle projectiles of one gun. The gun owns the pool (through a shared pointer) and hands
// each projectile a weak reference to it; a projectile takes itself off the front when it is
// fired and puts itself back at the end when its flight is over, so a gun cycles through its
// projectiles in order. A gun whose owner has died blocks its pool: returning projectiles then
// destroy themselves.

#include <cstddef>
#include <vector>

#include "platform/object.h"

class Bullet;

class BulletPool {
  public:
    /// Room for the projectiles the gun makes, so returns never grow the list.
    void reserve(std::size_t count) { items_.reserve(count + 1); }

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    /// The next projectile to fire; empty when the pool is empty or blocked.
    Bullet* front() const { return items_.empty() ? nullptr : items_.front().get(); }
    platform::Ref<Bullet> at(std::size_t index) const { return items_[index]; }
    void popFront() {
        if (!items_.empty()) items_.erase(items_.begin());
    }
    void pushBack(Bullet* bullet) { items_.emplace_back(bullet); }
    bool contains(const Bullet* bullet) const {
        for (const auto& item : items_) {
            if (item.get() == bullet) return true;
        }
        return false;
    }

    /// Stops every further shot: the first slot becomes none (added when the pool is empty).
    void block() {
        if (items_.empty()) {
            items_.emplace_back();
        } else {
            items_.front().reset();
        }
    }
    /// Blocked by its gun, or its first projectile is gone.
    bool isBlocked() const { return !items_.empty() && !items_.front(); }

    const std::vector<platform::Ref<Bullet>>& items() const { return items_; }

  private:
    std::vector<platform::Ref<Bullet>> items_;
};
