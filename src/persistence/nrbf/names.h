#pragma once
// Type names as the reference runtime writes them: nested classes joined by "+", namespaces by
// ".", arrays with "[]", and generic arguments as assembly-qualified names in double brackets.

#include <string>
#include <string_view>

#include "persistence/nrbf/types.h"

namespace nrbf {

/// The runtime library, home of the system classes.
inline constexpr std::string_view kRuntimeLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
/// The library our save classes are written under. Any library name is accepted when reading.
inline constexpr std::string_view kGameLibrary =
    "Gridcruiser, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

/// "System.Int32" and the like.
std::string systemName(PrimitiveType type);
/// "Name, Library"; the runtime library when `library` is empty.
std::string qualifiedName(std::string_view name, std::string_view library);
/// The generic list of elements with this qualified name.
std::string listName(std::string_view qualifiedElement);
/// True for any generic list class, whatever its element.
bool isListName(std::string_view className);

}  // namespace nrbf
