#pragma once
// What a block that leaves the grid asks of the build menu above it.

#include <string_view>

class BuildCheckDisplay {
  public:
    static constexpr std::string_view kServiceName = "BuildCheckDisplay";
    virtual ~BuildCheckDisplay() = default;

    /// Refreshes the check cells when the menu is open with a current item.
    virtual void RefreshBuildCheck() {}
};
