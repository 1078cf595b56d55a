#pragma once
// Installs a test double of a service for as long as this object lives.

#include "core/services/service.h"
#include "platform/object.h"

template <class S>
class InstalledService {
  public:
    explicit InstalledService(S& impl) : impl_(impl) {
        services::Service<S>::install(impl_, owner_);
    }
    ~InstalledService() { services::Service<S>::uninstall(impl_); }
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;

  private:
    S& impl_;
    platform::Object owner_;
};

/// A part of the level that a fixture leaves out, standing in without a missing-service report.
template <class S>
struct QuietService {
    S impl;
    InstalledService<S> installed{impl};
};
