#pragma once
// A member that a copy starts anew. Behaviours keep their run-time state in one, so the
// default copy constructor that a template copy uses carries the authored values over and
// resets everything that only the running original owns.

namespace platform {

template <class T>
class Fresh {
  public:
    Fresh() = default;
    Fresh(const Fresh&) : value_() {}
    Fresh& operator=(const Fresh&) {
        value_ = T();
        return *this;
    }
    Fresh(Fresh&&) = default;
    Fresh& operator=(Fresh&&) = default;

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

  private:
    T value_{};
};

}  // namespace platform
