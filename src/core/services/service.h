#pragma once
// Services: how a subsystem reaches one that sits above it. The level installs an implementation
// of an interface; a caller asks for it by type. Asked for while nobody installed it, a service
// logs one error naming it and answers with a stand-in that does nothing, so play goes on and
// the gap is never silent.
//
// An interface is a class whose virtual operations do nothing by default (the stand-in is the
// interface itself) and that names itself in `static constexpr std::string_view kServiceName`.

#include <string_view>

#include "platform/object.h"

namespace services {

namespace detail {
/// Logs "no NAME service" once per level (see resetMissingReports).
void reportMissing(std::string_view name, unsigned& reportedInRound);
}  // namespace detail

/// A new level reports each missing service again, once.
void resetMissingReports();

template <class S>
class Service {
  public:
    /// The installed implementation, or the stand-in after reporting it missing.
    static S& get() {
        if (S* s = find()) return *s;
        detail::reportMissing(S::kServiceName, reported_);
        static S standIn;
        return standIn;
    }
    /// The installed implementation or null, without a report: for callers to whom an absent
    /// provider is an expected answer.
    static S* find() {
        if (impl_ && !owner_.get()) impl_ = nullptr;
        return impl_;
    }
    static bool installed() { return find() != nullptr; }
    /// Installs impl for as long as owner lives (a provider that is a scene object is its own
    /// owner; an adapter is owned by whoever made it). Replaces an earlier implementation.
    static void install(S& impl, platform::Object& owner) {
        impl_ = &impl;
        owner_ = &owner;
    }
    /// Removes impl when it is still the installed one.
    static void uninstall(const S& impl) {
        if (impl_ == &impl) impl_ = nullptr;
    }

  private:
    static inline S* impl_ = nullptr;
    static inline platform::Ref<platform::Object> owner_;
    static inline unsigned reported_ = 0;
};

/// The installed S, or its stand-in after one error naming it.
template <class S>
S& service() {
    return Service<S>::get();
}

/// A service the running scene needs, for the scene's own check and its tests.
struct Requirement {
    std::string_view name;
    bool (*installed)();
};

template <class S>
constexpr Requirement requirement() {
    return {S::kServiceName, &Service<S>::installed};
}

}  // namespace services
