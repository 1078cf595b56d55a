#pragma once
// Identity and weak references for everything the scene owns.
//
// Every node and behaviour takes a slot in one process-wide table. A Ref holds the slot index
// and the generation it was issued at; once the object is destroyed the slot's generation moves
// on and every Ref to it reads empty.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Object;

class ObjectTable {
  public:
    static std::uint32_t add(Object* object, std::uint32_t& generation);
    static void remove(std::uint32_t index);
    static Object* get(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots().size()) return nullptr;
        const Slot& s = slots()[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::size_t liveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

/// Base of everything a scene owns: a name and a slot in the object table.
class Object {
  public:
    Object();
    virtual ~Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;

    std::uint32_t objectIndex() const { return index_; }
    std::uint32_t objectGeneration() const { return generation_; }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// Weak reference: empty once the object is gone. Cheap to copy; check before every use.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, like assigning a pointer
        if (object) {
            index_ = object->objectIndex();
            generation_ = object->objectGeneration();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(ObjectTable::get(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const {
        return index_ == other.index_ && generation_ == other.generation_;
    }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { generation_ = 0; }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
