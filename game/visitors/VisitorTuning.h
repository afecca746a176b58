#pragma once

#include <cstdint>

// The fixed numbers of the visitor's behaviour; the per-visitor ones are AIController's designer fields.
namespace VisitorTuning {

// Arrival tests compare squared distances.
inline constexpr float WAYPOINT_REACHED = 0.5f;
inline constexpr float SPOT_REACHED = 0.1f;
inline constexpr float POST_LEFT = 3.0f;
inline constexpr float POST_REACHED = 0.1f;

// The agent comes to rest where its stopping distance begins, so each distance is inside the arrival test
// that ends the walk: a walker stops within reach of a stand's stopping point (0.25 against 0.316), a guard
// within its post (0.2) and within striking distance of its target (REACH_MARGIN short of it).
inline constexpr float WALK_STOPPING_DISTANCE = 0.25f;
inline constexpr float POST_STOPPING_DISTANCE = 0.2f;
inline constexpr float REACH_MARGIN = 0.1f;

inline constexpr float THIEF_CHANCE_ABOVE = 0.95f;
// A second thief takes itself off the list again: at most one acts at a time.
inline constexpr int32_t THIEVES_ALLOWED = 2;
inline constexpr float SIGN_CHANCE_ABOVE = 0.5f;
inline constexpr float RUN_AWAY_SPEED_FACTOR = 2.0f;
inline constexpr int32_t PRIORITY_SPREAD = 30;
inline constexpr int32_t PRIORITY_OFFSET = 5;

inline constexpr double VISIT_COOL_DOWN_SECONDS = 60.0;
inline constexpr double THIEF_COOL_DOWN_SECONDS = 180.0;

// How likely a customer is to want the vehicle (test 1), and to pay the asking price when it does (test 2):
// a test passes when a uniform draw in [0, 1] is above its threshold.
struct DecisionThresholds {
    float interest;
    float askingPrice;
};
inline constexpr DecisionThresholds NEW_VEHICLE{0.3f, 0.75f};
inline constexpr DecisionThresholds USED_MAINTAINED{0.15f, 0.6f};
inline constexpr DecisionThresholds USED_NOT_MAINTAINED{0.5f, 0.85f};

} // namespace VisitorTuning
