/*
 * Turns field values into JSON and back, with the codec for each type chosen at compile time.
 * Lists and dictionaries call the codec of what they hold, so nested values are handled by
 * recursion and their error texts are joined on the way up. Write builds a Json value, while
 * WriteText sends the same content straight to a text writer, so the two must change together.
 * Reads of lists, dictionaries and records store the good parts even when they return false.
 * Enums, records and named component types rely on what Reflection has registered.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/JsonCodecFwd.h"
#include "engine/data/JsonTextWriter.h"
#include "engine/data/RefContext.h"
#include "engine/data/Reflection.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A float as the shortest decimal that reads back as the same float (see ShortestDouble).
inline Json FloatToJson(float value) {
    // Widening 0.1f directly to double would give 0.10000000149011612 in the file; the shortest
    // form gives 0.1.
    return ShortestDouble(value);
}

// Writes a value as text: by its codec's WriteText, which writes what Write would and is kept beside it, or
// as the dump of Write for codecs without one.
template <class T> void WriteJsonText(const T& value, const WriteContext& ctx, JsonTextWriter& out) {
    // Decided at compile time: a codec whose WriteText is missing, or cannot be called with these
    // arguments, quietly takes the slower path through a Json value.
    if constexpr (requires { JsonCodec<T>::WriteText(value, ctx, out); }) {
        JsonCodec<T>::WriteText(value, ctx, out);
    } else {
        out.Value(JsonCodec<T>::Write(value, ctx));
    }
}

// A JSON number as a float; false beyond the float range, where the conversion would be undefined.
inline bool JsonToFloat(const Json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is
    // refused too. 1e39 is refused because the largest float is about 3.4e38.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Converts field values to and from JSON. The primary template covers numbers, text, enums (by name) and
// registered records (objects of their fields); specialisations below and beside their types cover the rest.
// Read returns false with a reason and leaves the value alone when the JSON does not fit. A specialisation
// whose values hold no reference to an object says so with BY_VALUE (see detail::CopiedByValue).
template <class T, class Enable> struct JsonCodec {
    // Set only here: a class type that reaches this template is written as a registered record.
    static constexpr bool BY_RECORD =
        !std::is_arithmetic_v<T> && !std::is_same_v<T, std::string> && !std::is_enum_v<T>;

    // The name is used in error texts and in the names of containers, such as "list of int". bool
    // is tested before the integers because it counts as an integral type as well. Unregistered
    // enums and records fall back to a general word.
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, bool>) {
            return "bool";
        } else if constexpr (std::is_integral_v<T>) {
            return "int";
        } else if constexpr (std::is_floating_point_v<T>) {
            return "float";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "string";
        } else if constexpr (std::is_enum_v<T>) {
            const EnumInfo* e = Reflection::Instance().FindEnum(typeid(T));
            return e ? e->name : "enum";
        } else {
            const RecordInfo* r = Reflection::Instance().FindRecord(typeid(T));
            return r ? r->name : "record";
        }
    }

    static Json Write(const T& value, const WriteContext& ctx) {
        if constexpr (std::is_same_v<T, float>) {
            (void)ctx;
            return FloatToJson(value);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            (void)ctx;
            return value;
        } else if constexpr (std::is_enum_v<T>) {
            (void)ctx;
            const EnumInfo* e = Reflection::Instance().FindEnum(typeid(T));
            const std::string* name = e ? e->NameOf(static_cast<int64_t>(value)) : nullptr;
            // A value without a registered name is written as its number, so the output still
            // shows what was held.
            return name ? Json(*name) : Json(static_cast<int64_t>(value));
        } else {
            const RecordInfo* r = Reflection::Instance().FindRecord(typeid(T));
            Json out = Json::object();
            if (r) {
                for (const FieldInfo& f : r->fields) {
                    // A field's writer gets the address of the whole record, not of the field. The
                    // record must therefore be the very type that the fields were registered for,
                    // which the lookup by typeid ensures.
                    out[f.name] = f.write(&value, ctx);
                }
            }
            return out;
        }
    }

    // The branches follow those of Write, and the order matters: bool comes before the integers,
    // which would otherwise claim it and write a number. Signed and unsigned integers part ways so
    // that large unsigned values are not passed through a signed type.
    static void WriteText(const T& value, const WriteContext& ctx, JsonTextWriter& out) {
        if constexpr (std::is_same_v<T, bool>) {
            out.Bool(value);
        } else if constexpr (std::is_same_v<T, float>) {
            out.Float(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            out.Double(static_cast<double>(value));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            out.Int(value);
        } else if constexpr (std::is_integral_v<T>) {
            out.UInt(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.String(value);
        } else if constexpr (std::is_enum_v<T>) {
            const EnumInfo* e = Reflection::Instance().FindEnum(typeid(T));
            const std::string* name = e ? e->NameOf(static_cast<int64_t>(value)) : nullptr;
            name ? out.String(*name) : out.Int(static_cast<int64_t>(value));
        } else {
            const RecordInfo* r = Reflection::Instance().FindRecord(typeid(T));
            out.BeginObject();
            if (r) {
                for (const FieldInfo& f : r->fields) {
                    out.Key(f.name);
                    WriteFieldText(f, &value, ctx, out);
                }
            }
            out.EndObject();
        }
    }

    static bool Read(T& value, const Json& j, const ReadContext& ctx, std::string& error) {
        if constexpr (std::is_same_v<T, bool>) {
            (void)ctx;
            if (j.is_boolean()) {
                value = j.get<bool>();
                return true;
            }
            // Whole numbers are accepted as well: 0 is false and others, such as 2, are true. A
            // number held as floating point, such as 1.0, is refused.
            if (j.is_number_integer()) {
                value = j.get<int64_t>() != 0;
                return true;
            }
            error = "expected true or false";
            return false;
        } else if constexpr (std::is_integral_v<T>) {
            (void)ctx;
            using Limits = std::numeric_limits<T>;
            // The range test depends on how the JSON number is stored, and the value is converted
            // only after it has passed. For a uint8_t, 200 and 200.0 both read as 200, 300 is "out
            // of range", and 2.5 is not a whole number.
            bool inRange = false;
            if (j.is_number_unsigned()) {
                // Compared unsigned, so a value past the signed range cannot wrap into a negative one.
                inRange = j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
            } else if (j.is_number_integer()) {
                const int64_t v = j.get<int64_t>();
                // The upper bound is compared unsigned, so that it also works for a 64-bit
                // unsigned T. The v <= 0 test keeps negative values out of that comparison, where
                // -5 would turn into a huge number and be refused even for a signed T.
                inRange = v >= static_cast<int64_t>(Limits::min()) &&
                          (v <= 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(Limits::max()));
            } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>()) {
                // Compared as doubles first: converting an out-of-range double is undefined.
                const double d = j.get<double>();
                // The upper bound is exclusive because the largest int64_t has no exact double: it
                // rounds up to 2^63, and adding 1.0 leaves it there. A "<=" would let 2^63 itself
                // through to an undefined cast. For int32_t the bound is 2147483648.0, so
                // 2147483647.0 still passes.
                inRange =
                    d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0;
            } else {
                error = "expected a whole number";
                return false;
            }
            if (!inRange) {
                error = "number out of range";
                return false;
            }
            value = j.is_number_float() ? static_cast<T>(j.get<double>()) : j.get<T>();
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            (void)ctx;
            if constexpr (std::is_same_v<T, float>) {
                float f = 0;
                if (!JsonToFloat(j, f)) {
                    error = j.is_number() ? "number out of range" : "expected a number";
                    return false;
                }
                value = f;
            } else {
                if (!j.is_number()) {
                    error = "expected a number";
                    return false;
                }
                // Unlike float, the wider types get no range check here; being a number is enough.
                value = j.get<T>();
            }
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            (void)ctx;
            if (!j.is_string()) {
                error = "expected text";
                return false;
            }
            value = j.get<std::string>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            (void)ctx;
            // Both forms are accepted: a registered name or a whole number. For an enum that is
            // not registered there are no names to check against, so only numbers can be read, and
            // they are taken as they are.
            const EnumInfo* e = Reflection::Instance().FindEnum(typeid(T));
            // A number must be one of the registered values, so no unnamed state gets in.
            if (j.is_number_integer() && (!e || e->NameOf(j.get<int64_t>()))) {
                value = static_cast<T>(j.get<int64_t>());
                return true;
            }
            if (j.is_string() && e) {
                if (const int64_t* v = e->ValueOf(j.get<std::string>())) {
                    value = static_cast<T>(*v);
                    return true;
                }
            }
            error = "expected a name of " + TypeName();
            return false;
        } else {
            const RecordInfo* r = Reflection::Instance().FindRecord(typeid(T));
            if (!r || !j.is_object()) {
                error = "expected an object of " + TypeName();
                return false;
            }
            // A record is read field by field; a bad field keeps its default and the rest still load.
            T result = value;
            std::string problems;
            for (const auto& [key, fieldValue] : j.items()) {
                const FieldInfo* f = r->FindField(key);
                std::string fieldError;
                if (!f) {
                    // A key without a matching field counts as a problem, so a misspelt name is
                    // reported instead of being silently ignored.
                    fieldError = "unknown field";
                } else if (f->read(&result, fieldValue, ctx, fieldError)) {
                    continue;
                }
                problems += (problems.empty() ? "" : "; ") + key + ": " + fieldError;
            }
            // Stored even when some fields failed, so a false result here can still have changed
            // the value. Fields that the JSON does not mention keep what the value held before,
            // since the result began as a copy of it.
            value = std::move(result);
            if (!problems.empty()) {
                error = problems;
                return false;
            }
            return true;
        }
    }
};

// Sequences (lists, queues) as JSON arrays, in order. A bad item is dropped alone: the rest are read, and
// the read reports the dropped items as its error so the caller logs them with the file and the field.
template <class List> struct SequenceCodec {
    using T = typename List::value_type;
    static std::string TypeName() { return "list of " + JsonCodec<T>::TypeName(); }
    static Json Write(const List& list, const WriteContext& ctx) {
        Json out = Json::array();
        for (const T& item : list) {
            out.push_back(JsonCodec<T>::Write(item, ctx));
        }
        return out;
    }
    static void WriteText(const List& list, const WriteContext& ctx, JsonTextWriter& out) {
        out.BeginArray();
        for (const T& item : list) {
            WriteJsonText(item, ctx, out);
        }
        out.EndArray();
    }
    // The new list replaces the old one rather than adding to it, and it is stored even when the
    // result is false; only JSON that is not a list leaves the old one alone. Reading [1, "x", 3]
    // as ints stores 1 and 3 and reports "item 1 dropped: expected a whole number".
    static bool Read(List& list, const Json& j, const ReadContext& ctx, std::string& error) {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        List result;
        std::string dropped;
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            std::string itemError;
            // An item counts as bad whenever its own read returns false. A record with one bad
            // field is thus dropped whole from a list, although the same record read on its own
            // would keep its good fields.
            if (!JsonCodec<T>::Read(item, j[i], ctx, itemError)) {
                // The index is the position in the JSON, which runs ahead of the position in the
                // result once an item has been dropped.
                dropped +=
                    (dropped.empty() ? "" : "; ") + ("item " + std::to_string(i) + " dropped: ") + itemError;
                continue;
            }
            result.push_back(std::move(item));
        }
        list = std::move(result);
        error = dropped;
        return dropped.empty();
    }
};
template <class T> struct JsonCodec<std::vector<T>> : SequenceCodec<std::vector<T>> {};
template <class T> struct JsonCodec<std::deque<T>> : SequenceCodec<std::deque<T>> {};

// Dictionaries keyed by text as JSON objects, in key order; like lists, a bad entry is dropped alone.
template <class T> struct JsonCodec<std::map<std::string, T>> {
    static std::string TypeName() { return "dictionary of " + JsonCodec<T>::TypeName(); }
    static Json Write(const std::map<std::string, T>& map, const WriteContext& ctx) {
        Json out = Json::object();
        for (const auto& [key, value] : map) {
            out[key] = JsonCodec<T>::Write(value, ctx);
        }
        return out;
    }
    // The map iterates in key order, so equal maps give their entries in the same order on every
    // write.
    static void WriteText(const std::map<std::string, T>& map, const WriteContext& ctx, JsonTextWriter& out) {
        out.BeginObject();
        for (const auto& [key, value] : map) {
            out.Key(key);
            WriteJsonText(value, ctx, out);
        }
        out.EndObject();
    }
    // Starts from an empty map, so entries that the JSON leaves out disappear instead of keeping
    // their old values. As with lists, the good entries are stored even when the result is false.
    static bool Read(std::map<std::string, T>& map, const Json& j, const ReadContext& ctx,
                     std::string& error) {
        if (!j.is_object()) {
            error = "expected an object of named entries";
            return false;
        }
        std::map<std::string, T> result;
        std::string dropped;
        for (const auto& [key, value] : j.items()) {
            T entry{};
            std::string entryError;
            if (!JsonCodec<T>::Read(entry, value, ctx, entryError)) {
                dropped += (dropped.empty() ? "" : "; ") + ("entry '" + key + "' dropped: ") + entryError;
                continue;
            }
            result[key] = std::move(entry);
        }
        map = std::move(result);
        error = dropped;
        return dropped.empty();
    }
};

// Fixed-size float vectors as JSON arrays: Vec2, Vec3, Vec4 and quaternions (x, y, z, w).
template <class V> struct FloatArrayCodec {
    // The count comes from the size, so V must consist of nothing but packed floats: a Vec3 of 12
    // bytes gives 3. An extra member or padding in V would change the JSON form and make the
    // pointer access below read the wrong data.
    static constexpr int N = sizeof(V) / sizeof(float);
    static constexpr bool BY_VALUE = true;
    static Json Write(const V& v, const WriteContext&) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i) {
            out.push_back(FloatToJson(reinterpret_cast<const float*>(&v)[i]));
        }
        return out;
    }
    static void WriteText(const V& v, const WriteContext&, JsonTextWriter& out) {
        out.BeginArray();
        for (int i = 0; i < N; ++i) {
            out.Float(reinterpret_cast<const float*>(&v)[i]);
        }
        out.EndArray();
    }
    static bool Read(V& v, const Json& j, const ReadContext&, std::string& error) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N)) {
            error = "expected a list of " + std::to_string(N) + " numbers";
            return false;
        }
        // Filled as a copy, so that a bad component halfway leaves the caller's vector whole: [1,
        // 2, "x"] for a Vec3 fails at the third number and changes nothing in v.
        V result = v;
        for (int i = 0; i < N; ++i) {
            if (!JsonToFloat(j[static_cast<size_t>(i)], reinterpret_cast<float*>(&result)[i])) {
                error = "expected a list of " + std::to_string(N) + " numbers";
                return false;
            }
        }
        v = result;
        return true;
    }
};
template <> struct JsonCodec<Vec2> : FloatArrayCodec<Vec2> {
    static std::string TypeName() { return "vec2"; }
};
template <> struct JsonCodec<Vec3> : FloatArrayCodec<Vec3> {
    static std::string TypeName() { return "vec3"; }
};
template <> struct JsonCodec<Vec4> : FloatArrayCodec<Vec4> {
    static std::string TypeName() { return "vec4"; }
};
template <> struct JsonCodec<Color> : FloatArrayCodec<Color> {
    static std::string TypeName() { return "colour"; }
};

// Quaternions are written (x, y, z, w); designers may also give Euler angles as three numbers.
template <> struct JsonCodec<Quat> {
    static constexpr bool BY_VALUE = true;
    static std::string TypeName() { return "rotation"; }
    static Json Write(const Quat& q, const WriteContext&) {
        // Components are named one by one instead of going through FloatArrayCodec, so the order
        // in the file does not depend on how the quaternion is laid out in memory.
        return Json::array({FloatToJson(q.x), FloatToJson(q.y), FloatToJson(q.z), FloatToJson(q.w)});
    }
    static void WriteText(const Quat& q, const WriteContext&, JsonTextWriter& out) {
        out.BeginArray();
        for (const float f : {q.x, q.y, q.z, q.w}) {
            out.Float(f);
        }
        out.EndArray();
    }
    static bool Read(Quat& q, const Json& j, const ReadContext& ctx, std::string& error) {
        // The number of elements alone tells the two forms apart: three are Euler angles, four a
        // quaternion.
        if (j.is_array() && j.size() == 3) {
            Vec3 euler{};
            if (!JsonCodec<Vec3>::Read(euler, j, ctx, error)) {
                return false;
            }
            q = FromEuler(euler);
            return true;
        }
        Vec4 xyzw{};
        std::string ignored;
        // The constructor takes w first, while the JSON has it last. Any other shape, or a bad
        // number, becomes the zero quaternion, so the length test below rejects all these cases
        // with one message; that is why the text from the Vec4 read is dropped.
        const Quat read = j.is_array() && j.size() == 4 && JsonCodec<Vec4>::Read(xyzw, j, ctx, ignored)
                              ? Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z)
                              : Quat(0, 0, 0, 0);
        // A zero or overflowing length has no direction to normalise to.
        const float length = glm::length(read);
        // The negated comparison also catches a NaN length.
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
            return false;
        }
        // Designers need not normalise by hand: [0, 0, 0, 2] has length 2 and is stored as w = 1
        // with x, y and z at 0, which is no rotation.
        q = read / length;
        return true;
    }
};

template <> struct JsonCodec<Ref<GameObject>> {
    static std::string TypeName() { return "object"; }
    static Json Write(const Ref<GameObject>& ref, const WriteContext& ctx) {
        // An empty reference is written as null, which Read turns back into an empty reference.
        return ref ? Json(ctx.ObjectReference(*ref.Get())) : Json(nullptr);
    }
    static void WriteText(const Ref<GameObject>& ref, const WriteContext& ctx, JsonTextWriter& out) {
        ref ? out.String(ctx.ObjectReference(*ref.Get())) : out.Null();
    }
    static bool Read(Ref<GameObject>& ref, const Json& j, const ReadContext& ctx, std::string& error) {
        std::string path;
        GameObject* target = nullptr;
        // The order of the tests matters: the path is filled in first, and an empty one, which
        // stands for null, skips the lookup and leaves target null. The reference is then cleared
        // and the read succeeds. A path that leads to no object fails and leaves the reference as
        // it was.
        if (!ReadReferenceText(j, path, error) ||
            (!path.empty() && !(target = ResolveReferenced(path, ctx, error)))) {
            return false;
        }
        ref = target;
        return true;
    }

    // Shared by every reference codec: null reads as an empty path, anything but text is an error.
    static bool ReadReferenceText(const Json& j, std::string& path, std::string& error) {
        if (j.is_null()) {
            path.clear();
            return true;
        }
        // Empty text is refused because callers take an empty path to mean null; letting it
        // through would clear the reference without an error.
        if (!j.is_string() || j.get<std::string>().empty()) {
            error = "expected an object path or null";
            return false;
        }
        path = j.get<std::string>();
        return true;
    }
    static GameObject* ResolveReferenced(const std::string& path, const ReadContext& ctx,
                                         std::string& error) {
        GameObject* target = ctx.ResolveObject(path);
        if (!target) {
            error = "no object at '" + path + "'";
        }
        return target;
    }
};

// A component reference is written as its object's path; read from "Path" or "Path:Type".
template <class C> struct JsonCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string TypeName() {
        const TypeInfo* t = Reflection::Instance().FindType(typeid(C));
        return "reference to " + (t ? t->name : std::string("component"));
    }
    static Json Write(const Ref<C>& ref, const WriteContext& ctx) {
        return ref ? Json(Text(*ref, ctx)) : Json(nullptr);
    }
    static void WriteText(const Ref<C>& ref, const WriteContext& ctx, JsonTextWriter& out) {
        ref ? out.String(Text(*ref, ctx)) : out.Null();
    }
    static bool Read(Ref<C>& ref, const Json& j, const ReadContext& ctx, std::string& error) {
        using ObjectCodec = JsonCodec<Ref<GameObject>>;
        std::string text;
        if (!ObjectCodec::ReadReferenceText(j, text, error)) {
            return false;
        }
        if (text.empty()) {
            ref = nullptr;
            return true;
        }
        // Split at the last colon, so earlier colons stay in the path. "Root/Lamp:Light" gives
        // path "Root/Lamp" and type "Light"; "Root/Lamp" alone leaves the type empty.
        const size_t colon = text.rfind(':');
        const std::string path = colon == std::string::npos ? text : text.substr(0, colon);
        const std::string typeName = colon == std::string::npos ? std::string() : text.substr(colon + 1);
        GameObject* target = ObjectCodec::ResolveReferenced(path, ctx, error);
        if (!target) {
            return false;
        }
        for (const auto& c : target->Components()) {
            auto* typed = dynamic_cast<C*>(c.get());
            const TypeInfo* info = Reflection::Instance().TypeOf(*c);
            // The cast accepts classes derived from C, but a type name must equal the component's
            // own registered name. Without a name the first C on the object wins, and Text relies
            // on that when it leaves the type out.
            if (typed && (typeName.empty() || (info && info->name == typeName))) {
                ref = typed;
                return true;
            }
        }
        error = "'" + path + "' has no " + (typeName.empty() ? TypeName() : typeName);
        return false;
    }

private:
    // Shared by Write and WriteText so that both give the same reference text. The caller must
    // have checked that the reference is not empty.
    static std::string Text(const C& target, const WriteContext& ctx) {
        std::string text = ctx.ObjectReference(target.GetGameObject());
        // The path alone reads back as the object's first C; name the type when the target is another one.
        if (FirstOn(target.GetGameObject()) != &target) {
            if (const TypeInfo* info = Reflection::Instance().TypeOf(target)) {
                text += ":" + info->name;
            }
        }
        return text;
    }
    // Must search in the same order and with the same cast as Read does for a path without a type.
    // If the two differed, a bare path could read back as another component of the object.
    static const C* FirstOn(const GameObject& object) {
        for (const auto& c : object.Components()) {
            if (const auto* typed = dynamic_cast<const C*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
};

} // namespace engine
