#pragma once
// What the core's time ramps ask of the level's pause menu: they wait while it is open.

#include <string_view>

class PauseMenu {
  public:
    static constexpr std::string_view kServiceName = "PauseMenu";
    virtual ~PauseMenu() = default;

    virtual bool IsPauseMenuOpen() const { return false; }
};
