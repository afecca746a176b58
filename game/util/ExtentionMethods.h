#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "game/core/GameRandom.h"

#include <concepts>
#include <cstdint>
#include <locale>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Small stateless helpers on numbers, vectors, scene objects, lists and texts. Random picks use the engine's
// generator, so seeded runs repeat.
namespace ExtentionMethods {

// No clamping; an empty source range divides by zero.
float LinearRemap(float value, float valueRangeMin, float valueRangeMax, float newRangeMin,
                  float newRangeMax);
// -value with the given probability, else value.
int32_t WithRandomSign(int32_t value, float negativeProbability = 0.5f);
// percentage per cent of orignal, rounded to the nearest whole number with halves to the even one.
double GetPercentage(double orignal, int32_t percentage);
float GetFillValue(float part, float total);
// "mm:ss" of a countdown that shows the second it is in: 0 gives 00:01, 59.5 gives 01:00. Minutes are
// not wrapped into hours.
std::string TimerString(float timer);

engine::Vec2 xy(const engine::Vec3& v);
engine::Vec3 WithX(const engine::Vec3& v, float x);
engine::Vec3 WithY(const engine::Vec3& v, float y);
engine::Vec3 WithZ(const engine::Vec3& v, float z);
engine::Vec2 WithX(const engine::Vec2& v, float x);
engine::Vec2 WithY(const engine::Vec2& v, float y);
engine::Vec3 WithZ(const engine::Vec2& v, float z);
engine::Vec3 ScaledBy(const engine::Vec3& v, const engine::Vec3& other);
// Projection of point on the line through the origin along axisDirection.
engine::Vec3 NearestPointOnAxis(const engine::Vec3& axisDirection, const engine::Vec3& point,
                                bool isNormalized = false);
engine::Vec3 NearestPointOnLine(const engine::Vec3& lineDirection, const engine::Vec3& point,
                                const engine::Vec3& pointOnLine, bool isNormalized = false);
// The nearest of otherVectors. On equal distances element 0 wins if it is among the nearest, otherwise the
// nearest with the highest index. Throws std::runtime_error for an empty list.
engine::Vec2 GetClosestVector2From(const engine::Vec2& vector, const std::vector<engine::Vec2>& otherVectors);
// val is compared with the squared distance.
bool Vector3Equals(const engine::Vec3& a, const engine::Vec3& b, float val);
engine::Vec3 LerpV3(const engine::Vec3& start, const engine::Vec3& finish, float t);
engine::Vec3 LerpUnclampedV3(const engine::Vec3& start, const engine::Vec3& finish, float t);
// Each angle the short way round; t clamped to [0, 1].
engine::Vec3 LerpAngles(const engine::Vec3& startAngle, const engine::Vec3& finishAngle, float t);
// Plain unclamped interpolation, angles not wrapped.
engine::Vec3 LerpUnclampedAngles(const engine::Vec3& startAngle, const engine::Vec3& finishAngle, float t);
engine::Color LerpRGBA(const engine::Color& start, const engine::Color& finish, float t);
// The zero vector for a vector shorter than 0.00001, so a body at rest stays at rest.
engine::Vec3 SafeNormalize(const engine::Vec3& v);

template <class T> T& GetOrAddComponent(engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) {
        return *existing;
    }
    return *object.AddComponent<T>();
}
template <class T> bool HasComponent(const engine::GameObject& object) {
    return object.GetComponent<T>() != nullptr;
}
// From the last child to the first; the objects go at the end of the frame.
void DestroyChildren(engine::Transform& transform);
// World position zero, local rotation identity, local scale one.
void ResetTransformation(engine::Transform& transform);

// Anything moved by a velocity field: the engine's rigid body, and whatever else moves that way.
template <class Body>
concept MovedByVelocity = requires(Body& body) {
    { body.velocity } -> std::convertible_to<engine::Vec3>;
};
// Keeps the speed, replaces the direction.
template <MovedByVelocity Body> void ChangeDirection(Body& rb, const engine::Vec3& direction) {
    rb.velocity = SafeNormalize(direction) * glm::length(engine::Vec3(rb.velocity));
}
// Keeps the direction, replaces the speed.
template <MovedByVelocity Body> void NormalizeVelocity(Body& rb, float magnitude = 1.0f) {
    rb.velocity = SafeNormalize(rb.velocity) * magnitude;
}
// Whether the layer numbered other (taken modulo 32) is in the mask.
bool CompareLayer(uint32_t layer, int32_t other);

template <class T, class Item> std::vector<T>& ChainableAdd(std::vector<T>& list, Item&& item) {
    list.push_back(std::forward<Item>(item));
    return list;
}
// Throws std::out_of_range for an empty list.
template <class List> decltype(auto) RandomItem(List& list) {
    if (list.empty()) {
        throw std::out_of_range("Cannot select a random item from an empty list");
    }
    return list[static_cast<size_t>(GameRandom().Range(0, static_cast<int>(list.size())))];
}
// Throws std::out_of_range for an empty list, which is left unchanged.
template <class T> T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) {
        throw std::out_of_range("Cannot remove a random item from an empty list");
    }
    const auto index = static_cast<std::ptrdiff_t>(GameRandom().Range(0, static_cast<int>(list.size())));
    T item = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    return item;
}
// Fisher-Yates on the engine's generator: a generator seeded from the clock would repeat the same order for
// every shuffle made in the same instant, and could not be seeded by tests.
template <class T> void Shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n > 1;) {
        const int k = GameRandom().Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
}

// The first maxLength text units (UTF-16 units, as lengths are counted for players' texts) of value, or value
// itself when it is no longer. A character is never cut in half. A negative maxLength is logged and leaves
// the text whole.
std::string Truncate(const std::string& value, int32_t maxLength);

namespace detail {
std::string FormatMembers(const std::vector<engine::FieldInfo>* members, const void* owner,
                          const std::string& aFormat, const std::locale* formatProvider);
}

// Fills {Name} and {Name:format} in aFormat with the reflected field Name of anObject (a registered record or
// component): plain text without a format, NumberFormat with one. A placeholder naming no field stays as
// written; there is no escaping of braces. Throws std::invalid_argument when a field has no value (an empty
// reference) or its value takes no such format.
template <class T>
std::string ToString(const T& anObject, const std::string& aFormat,
                     const std::locale* formatProvider = nullptr) {
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        const engine::TypeInfo* type = engine::Reflection::Instance().TypeOf(anObject);
        return detail::FormatMembers(type ? &type->fields : nullptr,
                                     static_cast<const engine::Component*>(&anObject), aFormat,
                                     formatProvider);
    } else {
        const engine::RecordInfo* record = engine::Reflection::Instance().FindRecord(typeid(T));
        return detail::FormatMembers(record ? &record->fields : nullptr, &anObject, aFormat, formatProvider);
    }
}

} // namespace ExtentionMethods
