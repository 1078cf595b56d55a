/*
 * Builds and recognises the type names that the mapping layer writes and checks.
 */
#include "persistence/nrbf/names.h"

namespace nrbf {

std::string systemName(PrimitiveType type) {
    return "System." + std::string(primitiveName(type));
}

std::string qualifiedName(std::string_view name, std::string_view library) {
    std::string out(name);
    out += ", ";
    // An empty library means the runtime's own.
    out += library.empty() ? kRuntimeLibrary : library;
    return out;
}

std::string listName(std::string_view qualifiedElement) {
    std::string out(kListPrefix);
    out += qualifiedElement;
    out += "]]";
    return out;
}

// Only the prefix is compared, so lists of every element type pass.
bool isListName(std::string_view className) {
    return className.starts_with(kListPrefix);
}

}  // namespace nrbf
