#pragma once

#include "engine/data/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T> class TypeBuilder;
template <class T> class RecordBuilder;

// The registry of component types, records and enums by name. Register through engine/data/TypeBuilder.h.
// Scene and template loading, the save file, the script driver and action lists all read it.
class Reflection {
public:
    static Reflection& Instance();

    // Registers (or returns the registration of) component type T under name.
    template <class T> TypeBuilder<T> Register(const std::string& name);
    template <class T> RecordBuilder<T> Record(const std::string& name);
    template <class E> void Enum(const std::string& name, std::vector<std::pair<E, std::string>> values);

    const TypeInfo* FindType(const std::string& name) const;
    const TypeInfo* FindType(std::type_index type) const;
    // The registration of a component's dynamic type, or null for unregistered types.
    const TypeInfo* TypeOf(const Component& component) const;
    const RecordInfo* FindRecord(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // By the name fields give as their type name (tools list an enum's values this way).
    const EnumInfo* FindEnum(const std::string& name) const;
    std::vector<std::string> TypeNames() const;
    // Every registered component type, by name.
    std::vector<const TypeInfo*> Types() const;
    // The same in the order they were registered, without a copy: for walks made often (every save).
    const std::vector<const TypeInfo*>& TypesInRegistrationOrder() const { return registered_; }

    TypeInfo& AddType(std::type_index type, const std::string& name);
    RecordInfo& AddRecord(std::type_index type, const std::string& name);
    EnumInfo& AddEnum(std::type_index type, const std::string& name);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, TypeInfo*> typesByIndex_;
    std::vector<const TypeInfo*> registered_;
    // Registrations under a name another type holds: alive for their builders, found by nothing.
    std::vector<std::unique_ptr<TypeInfo>> refused_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

} // namespace engine
