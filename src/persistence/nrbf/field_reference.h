#pragma once
// The runtime's own record of a reflected field (how it stores a FieldInfo): enough to find
// the same field again when reading.

#include <cstdint>
#include <optional>
#include <string>

#include "persistence/nrbf/mapping.h"

namespace nrbf {

struct FieldReference {
    std::string Name;
    std::string AssemblyName;
    std::string ClassName;
    std::string Signature;  // the field's type and name as the runtime prints them
    std::optional<std::string> Signature2;
    std::int32_t MemberType = 4;  // a field
    bool operator==(const FieldReference&) const = default;
};

template <>
struct Schema<FieldReference> {
    static constexpr std::string_view name = "System.Reflection.MemberInfoSerializationHolder";
    static constexpr std::string_view library = "";
    // The runtime keeps one reflected-field object per field, so every snapshot of an item
    // kind refers to the same few records.
    static std::string key(const FieldReference& f) {
        return f.Name + '\n' + f.AssemblyName + '\n' + f.ClassName + '\n' + f.Signature + '\n' +
               f.Signature2.value_or("\x01") + '\n' + std::to_string(f.MemberType);
    }
    template <class Io, class Self>
    static void fields(Io& io, Self& s) {
        io.field("Name", s.Name);
        io.field("AssemblyName", s.AssemblyName);
        io.field("ClassName", s.ClassName);
        io.field("Signature", s.Signature);
        io.field("Signature2", s.Signature2);
        io.field("MemberType", s.MemberType);
        io.nullMember("GenericArguments", nrbf::MemberType::systemClass("System.Type[]"));
    }
};

}  // namespace nrbf
