/*
 * Keeps component types, records and enums in one process-wide registry and answers lookups by
 * name or by C++ type. The Add methods create an entry or hand back the existing one, and the
 * builders fill it in through the returned reference. Entries sit behind unique pointers, so that
 * reference survives growth of the maps. Lookups return pointers into the registry, or null when
 * nothing matches.
 */
#include "engine/data/Reflection.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/data/JsonTextWriter.h"

namespace engine {

namespace {
// Returns the address of the first item with that name, so the result points into the list itself
// and lasts only while that item stays in place. An empty list gives null.
template <class List> auto FindByName(const List& list, const std::string& name) -> decltype(&list.front()) {
    for (const auto& item : list) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}
} // namespace

void WriteFieldText(const FieldInfo& field, const void* owner, const WriteContext& ctx, JsonTextWriter& out) {
    // Writing straight to text avoids building a Json value; a field without a text writer goes
    // through write instead.
    if (field.writeText) {
        field.writeText(owner, ctx, out);
    } else {
        out.Value(field.write(owner, ctx));
    }
}

const FieldInfo* RecordInfo::FindField(const std::string& fieldName) const {
    return FindByName(fields, fieldName);
}
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    return FindByName(fields, fieldName);
}
const OperationInfo* TypeInfo::FindOperation(const std::string& operationName) const {
    return FindByName(operations, operationName);
}

const std::string* EnumInfo::NameOf(int64_t value) const {
    // When two enumerators share a value, the one listed first gives the name.
    for (const auto& [v, n] : values) {
        if (v == value) {
            return &n;
        }
    }
    return nullptr;
}

const int64_t* EnumInfo::ValueOf(const std::string& valueName) const {
    for (const auto& [v, n] : values) {
        if (n == valueName) {
            return &v;
        }
    }
    return nullptr;
}

Reflection& Reflection::Instance() {
    static Reflection registry;
    return registry;
}

TypeInfo& Reflection::AddType(std::type_index type, const std::string& name) {
    // A type registered again keeps its first name, whatever name is passed now, and its fields
    // are not cleared.
    if (auto it = typesByIndex_.find(type); it != typesByIndex_.end()) {
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    if (types_.count(name) != 0) {
        // Replacing the first type would leave its index entry dangling; keep it and park this one unfound.
        Log().error("component type name '{}' is taken by another type; the second registration is ignored",
                    name);
        // typesByIndex_ gets no entry either, so a lookup by C++ type misses this one too, and
        // registering the type once more under the taken name parks another.
        refused_.push_back(std::move(info));
        return ref;
    }
    types_[name] = std::move(info);
    typesByIndex_[type] = &ref;
    registered_.push_back(&ref);
    return ref;
}

RecordInfo& Reflection::AddRecord(std::type_index type, const std::string& name) {
    auto& slot = records_[type];
    if (!slot) {
        slot = std::make_unique<RecordInfo>();
        slot->name = name;
        slot->type = type;
    }
    return *slot;
}

EnumInfo& Reflection::AddEnum(std::type_index type, const std::string& name) {
    auto& slot = enums_[type];
    if (!slot) {
        slot = std::make_unique<EnumInfo>();
        slot->name = name;
    }
    return *slot;
}

const TypeInfo* Reflection::FindType(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Reflection::FindType(std::type_index type) const {
    auto it = typesByIndex_.find(type);
    return it == typesByIndex_.end() ? nullptr : it->second;
}

const TypeInfo* Reflection::TypeOf(const Component& component) const {
    // typeid gives the most derived class, so an unregistered class yields null even when its base
    // is registered.
    return FindType(typeid(component));
}

const RecordInfo* Reflection::FindRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

const EnumInfo* Reflection::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

const EnumInfo* Reflection::FindEnum(const std::string& name) const {
    for (const auto& [type, info] : enums_) {
        if (info->name == name) {
            return info.get();
        }
    }
    return nullptr;
}

std::vector<std::string> Reflection::TypeNames() const {
    // std::map iterates in key order, so the names come out sorted.
    std::vector<std::string> names;
    for (const auto& [name, info] : types_) {
        names.push_back(name);
    }
    return names;
}

std::vector<const TypeInfo*> Reflection::Types() const {
    std::vector<const TypeInfo*> types;
    types.reserve(types_.size());
    for (const auto& [name, info] : types_) {
        types.push_back(info.get());
    }
    return types;
}

} // namespace engine
