#include "platform/object.h"

namespace platform {

// Never destroyed: objects held by statics (templates kept for the next level, say) die at
// exit after any table that was destroyed in its turn, and still unregister from it.
std::vector<ObjectTable::Slot>& ObjectTable::slots() {
    static auto* table = new std::vector<Slot>;
    return *table;
}

std::vector<std::uint32_t>& ObjectTable::freeList() {
    static auto* list = new std::vector<std::uint32_t>;
    return *list;
}

std::uint32_t ObjectTable::add(Object* object, std::uint32_t& generation) {
    auto& table = slots();
    auto& free = freeList();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[index].object = object;
    generation = table[index].generation;
    return index;
}

void ObjectTable::remove(std::uint32_t index) {
    Slot& s = slots()[index];
    s.object = nullptr;
    // Generation 0 is reserved for "never assigned" refs.
    if (++s.generation == 0) s.generation = 1;
    freeList().push_back(index);
}

std::size_t ObjectTable::liveCount() {
    return slots().size() - freeList().size();
}

Object::Object() {
    index_ = ObjectTable::add(this, generation_);
}

Object::~Object() {
    ObjectTable::remove(index_);
}

}  // namespace platform
