#pragma once

#include "engine/data/FieldFlags.h"
#include "engine/data/JsonFwd.h"

#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class JsonTextWriter;
class ReadContext;
class WriteContext;

// A reflected field, type-erased over the object that holds it: a Component* for component fields, the record
// itself for record fields.
struct FieldInfo {
    std::string name;
    std::string typeName;
    uint32_t flags = FIELD_DESIGNER;
    std::function<Json(const void* owner, const WriteContext& ctx)> write;
    // The same value written as text, without making the document (see JsonTextWriter).
    std::function<void(const void* owner, const WriteContext& ctx, JsonTextWriter& out)> writeText;
    // Leaves the field unchanged and explains why in error when the value does not fit.
    std::function<bool(void* owner, const Json& value, const ReadContext& ctx, std::string& error)> read;
    // The value itself, taken and put back: copies of a template get what its first build read without
    // reading the JSON again. Set only for values that hold no reference to an object (a copy must resolve
    // those inside itself); put is false for a value of another type.
    std::function<std::any(const void* owner)> take;
    std::function<bool(void* owner, const std::any& value)> put;
};

// Writes a field's value as text: by writeText, or as the dump of write for a field made without one.
void WriteFieldText(const FieldInfo& field, const void* owner, const WriteContext& ctx, JsonTextWriter& out);

// A designer-callable operation. Arguments come as JSON values and are decoded to the parameter types.
struct OperationInfo {
    std::string name;
    std::vector<std::string> argTypes;
    std::function<bool(Component& target, const std::vector<Json>& args, const ReadContext& ctx,
                       std::string& error)>
        invoke;
};

// A plain record (a value type such as a vehicle record) with fields in declaration order.
struct RecordInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& fieldName) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<int64_t, std::string>> values;
    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(const std::string& valueName) const;
};

// A component type: its name, how to make one, its fields and operations (a base type's come first).
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const OperationInfo* FindOperation(const std::string& operationName) const;
};

} // namespace engine
