/*
 * Free helper functions for numbers, vectors, colours, transforms, layer masks and text. The Vec3
 * interpolations share PerComponent and differ in the per-axis function they hand it, while the
 * axis and line projections share SafeNormalize. Member substitution runs through
 * detail::FormatMembers, which finds a field by name, has it written as JSON and lets MemberText
 * turn that into text. Unusable input is met in two ways: TimerString and Truncate log it and
 * return a fallback, while GetClosestVector2From and MemberText throw.
 */
#include "game/util/ExtentionMethods.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/RefContext.h"
#include "game/util/NumberFormat.h"

#include <cmath>

namespace ExtentionMethods {

namespace {

constexpr float NORMALIZE_EPSILON = 0.00001f;
constexpr float SECONDS_PER_MINUTE = 60.0f;

// The function pointer's signature fits Lerp, LerpClamped and engine::LerpAngle alike, so one body
// serves each kind of interpolation.
engine::Vec3 PerComponent(const engine::Vec3& a, const engine::Vec3& b, float (*fn)(float, float, float),
                          float t) {
    return {fn(a.x, b.x, t), fn(a.y, b.y, t), fn(a.z, b.z, t)};
}

// A t outside 0 to 1 extrapolates: from 2 to 4 at 1.5 gives 5.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float LerpClamped(float a, float b, float t) {
    return Lerp(a, b, engine::Clamp01(t));
}

// Bytes of the UTF-8 character starting at i, and how many UTF-16 units it takes; a stray byte counts as
// one of each, so broken text still truncates.
std::pair<size_t, int> CharacterAt(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t bytes = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    // A character cut off by the end of the text is taken one byte at a time, which also keeps the
    // loop below within bounds.
    if (i + bytes > text.size()) {
        return {1, 1};
    }
    for (size_t k = 1; k < bytes; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
            return {1, 1};
        }
    }
    // Four-byte characters lie above U+FFFF, and UTF-16 needs a surrogate pair for those.
    return {bytes, bytes == 4 ? 2 : 1};
}

// Without a format any value but null has a text; with one, only numbers do, and the rest throw.
std::string MemberText(const engine::Json& value, const std::string& name, const std::string& format,
                       const std::locale* formatProvider) {
    if (value.is_null()) {
        throw std::invalid_argument("member '" + name + "' has no value");
    }
    if (format.empty()) {
        if (value.is_string()) {
            return value.get<std::string>();
        }
        if (value.is_boolean()) {
            return value.get<bool>() ? "true" : "false";
        }
        if (value.is_number_float()) {
            return NumberFormat::Plain(value.get<double>());
        }
        // Whole numbers, and records and lists as their data.
        return value.dump();
    }
    // Integers keep their exact value on the 64-bit path. Unsigned ones above INT64_MAX would not
    // fit it, so they fall through to the double below and may lose their last digits.
    if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX)) {
        return NumberFormat::Format(value.get<int64_t>(), format, formatProvider);
    }
    if (value.is_number()) {
        return NumberFormat::Format(value.get<double>(), format, formatProvider);
    }
    throw std::invalid_argument("member '" + name + "' is not a number, so format '" + format +
                                "' does not apply");
}

} // namespace

// Maps linearly without clamping: from 0..10 to 100..200, 5 gives 150 and 12 gives 220. The two
// ends of the value range must differ, as their difference is the divisor.
float LinearRemap(float value, float valueRangeMin, float valueRangeMax, float newRangeMin,
                  float newRangeMax) {
    return (value - valueRangeMin) / (valueRangeMax - valueRangeMin) * (newRangeMax - newRangeMin) +
           newRangeMin;
}

int32_t WithRandomSign(int32_t value, float negativeProbability) {
    if (GameRandom().Value() < negativeProbability) {
        // Negated in 64 bits: the most negative value wraps to itself instead of overflowing.
        return static_cast<int32_t>(-static_cast<int64_t>(value));
    }
    return value;
}

// In the default rounding mode halves go to the even neighbour: 5 percent of 50 is 2.5 and gives
// 2.
double GetPercentage(double orignal, int32_t percentage) {
    return std::nearbyint(percentage * orignal / 100.0);
}

float GetFillValue(float part, float total) {
    return part / total;
}

std::string TimerString(float timer) {
    // Infinity and NaN have no integer value, so the casts below would be undefined for them.
    if (!std::isfinite(timer)) {
        engine::Log().warn("timer text asked for a time of {}; showing 00:00", timer);
        return "00:00";
    }
    // One second is added before rounding down, so 0 shows 00:01 and 59.5 becomes 60.5 and shows
    // 01:00.
    const double t = static_cast<double>(timer) + 1.0;
    const double minutes = std::floor(t / SECONDS_PER_MINUTE);
    const double seconds = std::floor(t - SECONDS_PER_MINUTE * minutes);
    return NumberFormat::Format(static_cast<int64_t>(minutes), "00") + ":" +
           NumberFormat::Format(static_cast<int64_t>(seconds), "00");
}

engine::Vec2 xy(const engine::Vec3& v) {
    return {v.x, v.y};
}

engine::Vec3 WithX(const engine::Vec3& v, float x) {
    return {x, v.y, v.z};
}

engine::Vec3 WithY(const engine::Vec3& v, float y) {
    return {v.x, y, v.z};
}

engine::Vec3 WithZ(const engine::Vec3& v, float z) {
    return {v.x, v.y, z};
}

engine::Vec2 WithX(const engine::Vec2& v, float x) {
    return {x, v.y};
}

engine::Vec2 WithY(const engine::Vec2& v, float y) {
    return {v.x, y};
}

engine::Vec3 WithZ(const engine::Vec2& v, float z) {
    return {v.x, v.y, z};
}

engine::Vec3 ScaledBy(const engine::Vec3& v, const engine::Vec3& other) {
    return v * other;
}

// Vectors shorter than the epsilon give zero instead of a division by a length at or near 0.
engine::Vec3 SafeNormalize(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length < NORMALIZE_EPSILON ? engine::Vec3(0.0f) : v / length;
}

// Projects the point onto the line through the origin. Pass isNormalized only for a unit
// direction: the direction enters twice, so a length of 2 would make the result four times too
// long. A zero direction that is normalized here gives the origin.
engine::Vec3 NearestPointOnAxis(const engine::Vec3& axisDirection, const engine::Vec3& point,
                                bool isNormalized) {
    const engine::Vec3 d = isNormalized ? axisDirection : SafeNormalize(axisDirection);
    return d * glm::dot(point, d);
}

engine::Vec3 NearestPointOnLine(const engine::Vec3& lineDirection, const engine::Vec3& point,
                                const engine::Vec3& pointOnLine, bool isNormalized) {
    const engine::Vec3 d = isNormalized ? lineDirection : SafeNormalize(lineDirection);
    // The projection is measured from pointOnLine and added back to it, so a zero direction yields
    // pointOnLine itself.
    return pointOnLine + d * glm::dot(point - pointOnLine, d);
}

engine::Vec2 GetClosestVector2From(const engine::Vec2& vector,
                                   const std::vector<engine::Vec2>& otherVectors) {
    if (otherVectors.empty()) {
        throw std::runtime_error("The list of other vectors is empty");
    }
    size_t best = 0;
    float bestDistance = glm::distance(vector, otherVectors[0]);
    // Runs from the back and stops at 1, since index 0 is the starting best and an unsigned index
    // cannot go below 0. The strict comparison decides ties: distances 5, 2, 2 pick the last
    // entry, but a tie with entry 0 keeps entry 0.
    for (size_t i = otherVectors.size() - 1; i >= 1; --i) {
        const float distance = glm::distance(vector, otherVectors[i]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return otherVectors[best];
}

// val is compared with the squared distance, so 0.01 accepts points less than 0.1 apart. With val
// 0 even identical vectors are not equal.
bool Vector3Equals(const engine::Vec3& a, const engine::Vec3& b, float val) {
    const engine::Vec3 d = a - b;
    return glm::dot(d, d) < val;
}

engine::Vec3 LerpV3(const engine::Vec3& start, const engine::Vec3& finish, float t) {
    return PerComponent(start, finish, LerpClamped, t);
}

engine::Vec3 LerpUnclampedV3(const engine::Vec3& start, const engine::Vec3& finish, float t) {
    return PerComponent(start, finish, Lerp, t);
}

engine::Vec3 LerpAngles(const engine::Vec3& startAngle, const engine::Vec3& finishAngle, float t) {
    return PerComponent(startAngle, finishAngle, engine::LerpAngle, t);
}

// Treats angles as plain numbers, without wrapping: halfway from 350 to 10 is 180.
engine::Vec3 LerpUnclampedAngles(const engine::Vec3& startAngle, const engine::Vec3& finishAngle, float t) {
    return PerComponent(startAngle, finishAngle, Lerp, t);
}

engine::Color LerpRGBA(const engine::Color& start, const engine::Color& finish, float t) {
    return {LerpClamped(start.r, finish.r, t), LerpClamped(start.g, finish.g, t),
            LerpClamped(start.b, finish.b, t), LerpClamped(start.a, finish.a, t)};
}

void DestroyChildren(engine::Transform& transform) {
    // Iterates over a copy of the list, so destroying a child cannot disturb the loop; the last
    // child goes first.
    const std::vector<engine::Transform*> children = transform.Children();
    engine::World& world = transform.GetGameObject().GetWorld();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        world.Destroy((*it)->GetGameObject());
    }
}

void ResetTransformation(engine::Transform& transform) {
    transform.SetPosition(engine::Vec3(0.0f));
    transform.SetLocalRotation(engine::QuatIdentity());
    transform.SetLocalScale(engine::Vec3(1.0f));
}

bool CompareLayer(uint32_t layer, int32_t other) {
    // The mask keeps the shift within 0 to 31, as a larger one is undefined for 32 bits; 33
    // therefore tests bit 1.
    const uint32_t bit = 1u << (static_cast<uint32_t>(other) & 31u);
    return (layer & bit) == bit;
}

// maxLength counts UTF-16 units while the cut is made in bytes, between whole characters. A letter
// followed by a four-byte character takes 1 + 2 units, so a limit of 2 keeps just the letter.
std::string Truncate(const std::string& value, int32_t maxLength) {
    if (value.empty()) {
        return value;
    }
    if (maxLength < 0) {
        engine::Log().error("text cannot be cut to {} characters; it is kept whole", maxLength);
        return value;
    }
    size_t end = 0;
    int units = 0;
    while (end < value.size()) {
        const auto [bytes, width] = CharacterAt(value, end);
        if (units + width > maxLength) {
            return value.substr(0, end);
        }
        units += width;
        end += bytes;
    }
    return value;
}

namespace detail {

std::string FormatMembers(const std::vector<engine::FieldInfo>* members, const void* owner,
                          const std::string& aFormat, const std::locale* formatProvider) {
    std::string result;
    // Start of the template text not yet written to the result. A skipped "{}" leaves it alone, so
    // those braces are copied along with the next stretch of text.
    size_t copied = 0;
    // Placeholders are "{", one or more characters other than "}", then "}"; "{}" is not one.
    for (size_t open = aFormat.find('{'); open != std::string::npos; open = aFormat.find('{', open + 1)) {
        const size_t close = aFormat.find('}', open + 1);
        if (close == std::string::npos) {
            break;
        }
        if (close == open + 1) {
            continue;
        }
        const std::string inner = aFormat.substr(open + 1, close - open - 1);
        // Only the first colon separates name from format: "time:00:00" gives the name "time" and
        // the format "00:00".
        const size_t colon = inner.find(':');
        const std::string name = inner.substr(0, colon);
        const std::string format = colon == std::string::npos ? std::string() : inner.substr(colon + 1);
        result.append(aFormat, copied, open - copied);
        const engine::FieldInfo* member = nullptr;
        if (members) {
            for (const engine::FieldInfo& f : *members) {
                if (f.name == name) {
                    member = &f;
                    break;
                }
            }
        }
        if (member) {
            result += MemberText(member->write(owner, engine::WriteContext{}), name, format, formatProvider);
        } else {
            // An unknown name, or a null member list, puts the placeholder back unchanged, format
            // included.
            result += "{" + inner + "}";
        }
        copied = close + 1;
        // The search resumes after the closing brace, so a "{" inside this placeholder does not
        // open another.
        open = close;
    }
    result.append(aFormat, copied, std::string::npos);
    return result;
}

} // namespace detail

} // namespace ExtentionMethods
