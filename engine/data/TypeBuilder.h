/*
 * Builds the type-erased field and operation entries that the registry stores. Each Field or
 * Operation call captures a member pointer in lambdas that read, write, copy or invoke through an
 * untyped owner, using JsonCodec for the member's type. Register, Record and Enum get their entry
 * from the registry and fill it or return a builder for it. Records must be registered with their
 * fields before the types that hold them, because codec and copy checks run while a field is being
 * added.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <any>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// Component fields are reached through a Component pointer (so a base type's fields work on derived types);
// record fields through a pointer to the record itself.
template <class Owner> Owner* OwnerOf(void* p) {
    // For a component, p must have been converted from a Component pointer, not from a derived
    // one, because the cast back from void assumes exactly that type. The dynamic cast gives null
    // for a component of another class, and the field lambdas use the result unchecked, so callers
    // must pass a matching owner.
    if constexpr (std::is_base_of_v<Component, Owner>) {
        return dynamic_cast<Owner*>(static_cast<Component*>(p));
    } else {
        return static_cast<Owner*>(p);
    }
}
template <class Owner> const Owner* OwnerOf(const void* p) {
    // Constness is dropped only to reuse the other overload; the result is const again.
    return OwnerOf<Owner>(const_cast<void*>(p));
}

// The record type a field of type V is written as that is not registered (null when V needs none or it is):
// such a field would be written as {} and read as nothing.
template <class V> struct MissingRecord {
    static const std::type_info* Of() {
        // Codecs without BY_RECORD need no registration and fall through to null.
        if constexpr (requires { JsonCodec<V>::BY_RECORD; }) {
            if constexpr (JsonCodec<V>::BY_RECORD) {
                return Reflection::Instance().FindRecord(typeid(V)) ? nullptr : &typeid(V);
            }
        }
        return nullptr;
    }
};
// Containers are judged by their element, recursively: a map of vectors of some record ends up
// checking that record.
template <class T> struct MissingRecord<std::vector<T>> : MissingRecord<T> {};
template <class T> struct MissingRecord<std::deque<T>> : MissingRecord<T> {};
template <class T> struct MissingRecord<std::map<std::string, T>> : MissingRecord<T> {};

// False, logged, for a field whose type has no codec: register the record before the types that hold it.
template <class V> bool HasCodec(const std::string& owner, const std::string& name) {
    if (const std::type_info* missing = MissingRecord<V>::Of()) {
        Log().error("{}.{}: its type {} is not a registered record, so it could not be saved or loaded; the "
                    "field is left out",
                    owner, name, missing->name());
        return false;
    }
    return true;
}

// Whether a value of type V holds no reference to an object, so that a copy of it means the same in a copy of
// the tree: numbers, text, enums, codecs that say so (BY_VALUE), containers of such values and registered
// records whose fields all are.
template <class V> struct CopiedByValue {
    static bool Check() {
        if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string>) {
            return true;
        } else if constexpr (requires { JsonCodec<V>::BY_VALUE; }) {
            return JsonCodec<V>::BY_VALUE;
        } else if constexpr (requires { JsonCodec<V>::BY_RECORD; }) {
            // A field has take only if it was itself found copyable by value, so testing take
            // covers nested records. An unregistered record counts as not copyable, while a
            // registered one without fields passes. The answer is fixed when the enclosing field
            // is made, so fields added to the record later do not change it.
            const RecordInfo* r = Reflection::Instance().FindRecord(typeid(V));
            return r && std::all_of(r->fields.begin(), r->fields.end(),
                                    [](const FieldInfo& f) { return static_cast<bool>(f.take); });
        } else {
            return false;
        }
    }
};
template <class T> struct CopiedByValue<std::vector<T>> : CopiedByValue<T> {};
template <class T> struct CopiedByValue<std::deque<T>> : CopiedByValue<T> {};
template <class T> struct CopiedByValue<std::map<std::string, T>> : CopiedByValue<T> {};

// Owner is the registered type and C the class that declares the member, which may be a base of
// it. The member pointer is captured by value, so the entry depends on no object.
template <class Owner, class C, class V>
FieldInfo MakeField(const std::string& name, V C::*member, uint32_t flags) {
    FieldInfo f;
    f.name = name;
    f.typeName = JsonCodec<V>::TypeName();
    f.flags = flags;
    f.write = [member](const void* owner, const WriteContext& ctx) {
        return JsonCodec<V>::Write(OwnerOf<Owner>(owner)->*member, ctx);
    };
    f.writeText = [member](const void* owner, const WriteContext& ctx, JsonTextWriter& out) {
        WriteJsonText(OwnerOf<Owner>(owner)->*member, ctx, out);
    };
    f.read = [member](void* owner, const Json& j, const ReadContext& ctx, std::string& error) {
        return JsonCodec<V>::Read(OwnerOf<Owner>(owner)->*member, j, ctx, error);
    };
    // Without take and put, a recipe has to read the field from JSON for every copy, which is what
    // references into the tree need.
    if (CopiedByValue<V>::Check()) {
        f.take = [member](const void* owner) { return std::any(OwnerOf<Owner>(owner)->*member); };
        f.put = [member](void* owner, const std::any& value) {
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, and
            // the false result lets the caller fall back to read.
            const V* v = std::any_cast<V>(&value);
            if (v) {
                OwnerOf<Owner>(owner)->*member = *v;
            }
            return v != nullptr;
        };
    }
    return f;
}

// Reads a whole-number field, refusing values outside [min, max] like values of the wrong type, so a damaged
// file cannot hand the game a negative or absurd price.
template <class Owner, class C, class V>
FieldInfo MakeField(const std::string& name, V C::*member, uint32_t flags, FieldRange range) {
    static_assert(std::is_integral_v<V>);
    // Only read is replaced below. Writing stays as it was, and put copies a taken value without
    // testing the range again.
    FieldInfo f = MakeField<Owner>(name, member, flags);
    f.read = [member, range](void* owner, const Json& j, const ReadContext& ctx, std::string& error) {
        // Reading into a local first means a refused value leaves the field as it was.
        V value{};
        if (!JsonCodec<V>::Read(value, j, ctx, error)) {
            return false;
        }
        // Both ends are allowed: with a range of 0 to 100, 100 is accepted and 101 gives the error
        // "101 is outside 0 to 100".
        if (static_cast<int64_t>(value) < range.min || static_cast<int64_t>(value) > range.max) {
            error = std::to_string(value) + " is outside " + std::to_string(range.min) + " to " +
                    std::to_string(range.max);
            return false;
        }
        OwnerOf<Owner>(owner)->*member = value;
        return true;
    };
    return f;
}

template <class... A, size_t... I>
bool DecodeArgs(std::tuple<A...>& out, const std::vector<Json>& args, const ReadContext& ctx,
                std::string& error, std::index_sequence<I...>) {
    bool ok = true;
    ((ok = ok &&
           [&] {
               std::string e;
               if (JsonCodec<A>::Read(std::get<I>(out), args[I], ctx, e)) {
                   return true;
               }
               error = "argument " + std::to_string(I + 1) + ": " + e;
               return false;
           }()),
     ...);
    return ok;
}

// Wraps a member function so it can be called by name with JSON arguments. Its return value is
// dropped, and a const member function does not match this signature.
template <class T, class R, class... A>
OperationInfo MakeOperation(const std::string& name, R (T::*fn)(A...)) {
    OperationInfo op;
    op.name = name;
    op.argTypes = {JsonCodec<std::decay_t<A>>::TypeName()...};
    op.invoke = [fn, name](Component& target, const std::vector<Json>& args, const ReadContext& ctx,
                           std::string& error) {
        // The count has to be checked before decoding, which indexes args without a bounds check.
        if (args.size() != sizeof...(A)) {
            error = name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                    std::to_string(args.size());
            return false;
        }
        // Decayed types give the tuple its own values, so a const std::string& parameter is
        // decoded into a std::string that lives until the call is over.
        std::tuple<std::decay_t<A>...> decoded{};
        if (!DecodeArgs(decoded, args, ctx, error, std::index_sequence_for<A...>{})) {
            return false;
        }
        auto* self = dynamic_cast<T*>(&target);
        if (!self) {
            error = name + " called on a component of another type";
            return false;
        }
        // The arguments are passed as lvalues of the tuple, so a parameter taken by non-const
        // reference changes only the decoded copy.
        std::apply([&](auto&... a) { (self->*fn)(a...); }, decoded);
        return true;
    };
    return op;
}

} // namespace detail

// Declares a component type's fields and operations, in declaration order.
//
//   Reflection::Instance().Register<Spinner>("Spinner")
//       .Field("speed", &Spinner::speed)
//       .Field("turns", &Spinner::turns, FIELD_RUNTIME)
//       .Operation("Reverse", &Spinner::Reverse);
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Takes over a registered base type's fields and operations, ahead of T's own.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The base must be registered first; otherwise nothing is taken over and nothing is
        // logged. Its entries are copied as they are now, so fields added to the base later do not
        // reach T.
        if (const TypeInfo* base = Reflection::Instance().FindType(typeid(B))) {
            for (const FieldInfo& f : base->fields) {
                AddField(f);
            }
            for (const OperationInfo& op : base->operations) {
                AddOperation(op);
            }
        }
        return *this;
    }

    template <class C, class V>
    TypeBuilder& Field(const std::string& name, V C::*member, uint32_t flags = FIELD_DESIGNER) {
        static_assert(std::is_base_of_v<C, T>);
        // A field whose record type is missing is skipped after the log line, and the chain goes
        // on with the next one.
        if (detail::HasCodec<V>(info_.name, name)) {
            AddField(detail::MakeField<T>(name, member, flags));
        }
        return *this;
    }

    template <class C, class V>
    TypeBuilder& Field(const std::string& name, V C::*member, uint32_t flags, FieldRange range) {
        static_assert(std::is_base_of_v<C, T>);
        // No codec check is needed here: MakeField accepts only integral types in this form, and
        // those are never records.
        AddField(detail::MakeField<T>(name, member, flags, range));
        return *this;
    }

    template <class C, class R, class... A>
    TypeBuilder& Operation(const std::string& name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        // C is the class that declares the function, so an operation inherited from a base works
        // on any component derived from that base.
        AddOperation(detail::MakeOperation<C>(name, fn));
        return *this;
    }

private:
    void AddField(FieldInfo f) {
        // A repeated name replaces the entry where it stands. If the base gave speed and turns and
        // T declares speed again, speed stays at index 0 with T's version. Registering a type
        // twice therefore does not double its fields, though a field no longer declared remains.
        for (auto& existing : info_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        info_.fields.push_back(std::move(f));
    }
    void AddOperation(OperationInfo op) {
        for (auto& existing : info_.operations) {
            if (existing.name == op.name) {
                existing = std::move(op);
                return;
            }
        }
        info_.operations.push_back(std::move(op));
    }

    TypeInfo& info_;
};

// Fills a record's field list. Here the first field under a name wins and later ones are ignored,
// whereas TypeBuilder replaces them.
template <class T> class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class V>
    RecordBuilder& Field(const std::string& name, V T::*member, uint32_t flags = FIELD_DESIGNER) {
        return Add<V>(name, [&] { return detail::MakeField<T>(name, member, flags); });
    }
    template <class V>
    RecordBuilder& Field(const std::string& name, V T::*member, uint32_t flags, FieldRange range) {
        return Add<V>(name, [&] { return detail::MakeField<T>(name, member, flags, range); });
    }
    // A field read by a codec of its own instead of JsonCodec<V>.
    template <class Codec, class V>
    RecordBuilder& FieldWith(const std::string& name, V T::*member, uint32_t flags = FIELD_DESIGNER) {
        return Add<V>(name, [&] {
            FieldInfo f = detail::MakeField<T>(name, member, flags);
            // Only reading goes through Codec. Writing still uses JsonCodec<V>, so Codec must
            // accept what that one writes.
            f.read = [member](void* owner, const Json& j, const ReadContext& ctx, std::string& error) {
                return Codec::Read(static_cast<T*>(owner)->*member, j, ctx, error);
            };
            return f;
        });
    }

private:
    template <class V, class Make> RecordBuilder& Add(const std::string& name, Make make) {
        // The name is checked before make runs, so a repeated registration builds no field and
        // logs no codec error for it.
        for (const auto& f : info_.fields) {
            if (f.name == name) {
                return *this;
            }
        }
        if (detail::HasCodec<V>(info_.name, name)) {
            info_.fields.push_back(make());
        }
        return *this;
    }

    RecordInfo& info_;
};

template <class T> TypeBuilder<T> Reflection::Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = AddType(typeid(T), name);
    // An abstract type, or one without a default constructor, gets no create function but can
    // still be registered and serve as a Base.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    return TypeBuilder<T>(info);
}

template <class T> RecordBuilder<T> Reflection::Record(const std::string& name) {
    return RecordBuilder<T>(AddRecord(typeid(T), name));
}

template <class E>
void Reflection::Enum(const std::string& name, std::vector<std::pair<E, std::string>> values) {
    EnumInfo& info = AddEnum(typeid(E), name);
    // Clearing first makes a second registration replace the values instead of listing them twice;
    // the name stays the one given first.
    info.values.clear();
    for (auto& [v, n] : values) {
        info.values.emplace_back(static_cast<int64_t>(v), std::move(n));
    }
}

} // namespace engine
