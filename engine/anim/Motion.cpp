#include "engine/anim/Motion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float TAU = 6.28318530718f;

using B = HumanBone;

// sin of the phase, `cycles` times per cycle, shifted by `offset` cycles.
float Wave(float phase, float cycles = 1.0f, float offset = 0.0f) {
    return std::sin(TAU * (phase * cycles + offset));
}

// Bones of the trunk point up: a positive lean tips them forward.
Quat Lean(float degrees) {
    return FromEuler({degrees, 0.0f, 0.0f});
}
// Limbs hang down: a positive swing moves them forward.
Quat Swing(float degrees) {
    return FromEuler({-degrees, 0.0f, 0.0f});
}
// Knees fold the shin back, elbows fold the forearm forward.
Quat Knee(float degrees) {
    return FromEuler({degrees, 0.0f, 0.0f});
}
Quat Elbow(float degrees) {
    return FromEuler({-degrees, 0.0f, 0.0f});
}
Quat Turn(float degrees) {
    return FromEuler({0.0f, degrees, 0.0f});
}
// Positive rolls towards +X (the character's right).
Quat Roll(float degrees) {
    return FromEuler({0.0f, 0.0f, degrees});
}

// Both arms: swing forward, spread away from the body, elbows.
void Arms(HumanoidPose& p, float leftSwing, float rightSwing, float spread, float leftElbow,
          float rightElbow) {
    p[B::LeftUpperArm] = Swing(leftSwing) * Roll(-spread);
    p[B::RightUpperArm] = Swing(rightSwing) * Roll(spread);
    p[B::LeftLowerArm] = Elbow(leftElbow);
    p[B::RightLowerArm] = Elbow(rightElbow);
}

void Legs(HumanoidPose& p, float leftSwing, float rightSwing, float leftKnee, float rightKnee) {
    p[B::LeftUpperLeg] = Swing(leftSwing);
    p[B::RightUpperLeg] = Swing(rightSwing);
    p[B::LeftLowerLeg] = Knee(leftKnee);
    p[B::RightLowerLeg] = Knee(rightKnee);
}

// Breathing: the chest rises and falls, the arms sway with it.
void Idle(float phase, HumanoidPose& p) {
    const float breath = Wave(phase);
    p[B::Spine] = Lean(2.0f + 1.5f * breath);
    p[B::Head] = Lean(-1.0f - breath) * Turn(4.0f * Wave(phase, 0.5f));
    Arms(p, 2.0f * breath, 2.0f * breath, 6.0f, 10.0f, 10.0f);
    Legs(p, 0.0f, 0.0f, 4.0f, 4.0f);
    p.hipsOffset.y = -0.005f + 0.004f * breath;
}

// A gait: legs swing in opposition, the knee folds while its leg swings forward, arms swing against the legs
// and the hips dip at each footfall.
void Gait(float phase, HumanoidPose& p, float stride, float knee, float arm, float elbow, float lean,
          float bob) {
    const float s = Wave(phase);
    const float c = Wave(phase, 1.0f, 0.25f);
    Legs(p, stride * s, -stride * s, 5.0f + knee * std::max(0.0f, c), 5.0f + knee * std::max(0.0f, -c));
    Arms(p, -arm * s, arm * s, 6.0f, elbow, elbow);
    p[B::Spine] = Lean(lean) * Turn(5.0f * s);
    p[B::Head] = Lean(-lean * 0.5f) * Turn(-4.0f * s);
    p.hipsOffset.y = -bob * std::abs(s);
}

void Walk(float phase, HumanoidPose& p) {
    Gait(phase, p, 25.0f, 35.0f, 18.0f, 15.0f, 4.0f, 0.02f);
}

void Run(float phase, HumanoidPose& p) {
    Gait(phase, p, 45.0f, 75.0f, 40.0f, 85.0f, 12.0f, 0.05f);
    p.hipsOffset.y -= 0.03f;
}

// Hand to the chin, the other arm across the body, head tilted and slowly turning.
void Think(float phase, HumanoidPose& p) {
    Arms(p, 25.0f, 35.0f, -10.0f, 95.0f, 135.0f);
    p[B::Spine] = Lean(3.0f);
    p[B::Head] = Lean(10.0f) * Roll(8.0f + 3.0f * Wave(phase)) * Turn(6.0f * Wave(phase, 1.0f, 0.25f));
    Legs(p, 0.0f, 0.0f, 4.0f, 4.0f);
    p.hipsOffset.x = 0.02f * Wave(phase);
}

// Crouched and leaning in, looking from side to side.
void Peek(float phase, HumanoidPose& p) {
    Legs(p, 30.0f, 30.0f, 55.0f, 55.0f);
    p[B::Spine] = Lean(25.0f);
    p[B::Head] = Lean(-15.0f) * Turn(30.0f * Wave(phase));
    Arms(p, 20.0f, 20.0f, 5.0f, 60.0f, 60.0f);
    p.hipsOffset.y = -0.12f;
}

// Doubled over, arms clutching the stomach, shaking.
void Hurt(float phase, HumanoidPose& p) {
    p[B::Spine] = Lean(28.0f + 3.0f * Wave(phase, 3.0f)) * Turn(3.0f * Wave(phase, 6.0f));
    p[B::Head] = Lean(15.0f);
    Arms(p, 35.0f, 35.0f, -12.0f, 100.0f, 100.0f);
    Legs(p, 10.0f, 10.0f, 18.0f, 18.0f);
    p.hipsOffset.y = -0.06f;
}

// A punch with the right arm from a guard, the trunk twisting into it.
void Attack(float phase, HumanoidPose& p) {
    const float extend = std::max(0.0f, std::sin(TAU * 0.5f * phase));
    Arms(p, 40.0f, 20.0f + 70.0f * extend, 8.0f, 120.0f, 110.0f - 100.0f * extend);
    p[B::Spine] = Lean(8.0f) * Turn(-20.0f * extend);
    p[B::Head] = Lean(-5.0f) * Turn(15.0f * extend);
    Legs(p, 15.0f, -10.0f, 15.0f, 15.0f);
    p.hipsOffset.y = -0.03f;
}

// Hands to the face, head down, sobbing.
void Cry(float phase, HumanoidPose& p) {
    p[B::Head] = Lean(25.0f + 4.0f * Wave(phase, 4.0f));
    p[B::Spine] = Lean(10.0f + 2.0f * Wave(phase, 8.0f));
    Arms(p, 50.0f, 50.0f, -15.0f, 140.0f, 140.0f);
    Legs(p, 0.0f, 0.0f, 5.0f, 5.0f);
}

// Thighs level, shins down, hands on the knees.
void Sit(float phase, HumanoidPose& p) {
    Legs(p, 90.0f, 90.0f, 90.0f, 90.0f);
    p[B::Spine] = Lean(5.0f + Wave(phase));
    p[B::Head] = Lean(-3.0f + Wave(phase)) * Turn(5.0f * Wave(phase, 0.5f));
    Arms(p, 30.0f, 30.0f, 4.0f, 40.0f, 40.0f);
    p.hipsOffset.y = -0.45f;
}

// Astride a motorbike: the hips and the trunk tipped over the tank, knees out round it, arms reaching forward
// to the bars, head up to see the road; only the breath moves. Leaning the hips swings the hanging limbs
// back, so they swing forward by as much again. An IK pass puts the hands and feet on the bike itself.
void Astride(float phase, HumanoidPose& p, float hips, float trunk, float knee, float arms) {
    const float breath = Wave(phase);
    const float tipped = hips + trunk;
    p[B::Hips] = Lean(hips);
    p[B::LeftUpperLeg] = Swing(65.0f + hips) * Roll(-14.0f);
    p[B::RightUpperLeg] = Swing(65.0f + hips) * Roll(14.0f);
    p[B::LeftLowerLeg] = Knee(knee);
    p[B::RightLowerLeg] = Knee(knee);
    p[B::Spine] = Lean(trunk + breath);
    p[B::Head] = Lean(8.0f - tipped - breath);
    Arms(p, arms + tipped, arms + tipped, 12.0f, 20.0f, 20.0f);
    p.hipsOffset.y = -0.45f;
}

// Sitting up on a commuter or a tourer.
void Ride(float phase, HumanoidPose& p) {
    Astride(phase, p, 25.0f, 20.0f, 100.0f, 70.0f);
}

// Tucked in over a sports bike's low bars.
void Tuck(float phase, HumanoidPose& p) {
    Astride(phase, p, 35.0f, 25.0f, 110.0f, 65.0f);
}

// Grows by up to 8 % and back, smoothly.
void Pulse(float phase, HumanoidPose& p) {
    p.scale = 1.0f + 0.08f * (0.5f - 0.5f * std::cos(TAU * phase));
}

constexpr std::array<Motion, 12> MOTIONS = {{
    {"idle", 4.0f, 0.0f, true, Idle},
    {"walk", 1.1f, 1.4f, true, Walk},
    {"run", 0.7f, 3.5f, true, Run},
    {"think", 3.0f, 0.0f, true, Think},
    {"peek", 2.0f, 0.0f, true, Peek},
    {"hurt", 1.2f, 0.0f, true, Hurt},
    {"attack", 0.8f, 0.0f, true, Attack},
    {"cry", 2.0f, 0.0f, true, Cry},
    {"sit", 2.0f, 0.0f, true, Sit},
    {"ride", 3.0f, 0.0f, true, Ride},
    {"tuck", 3.0f, 0.0f, true, Tuck},
    {"pulse", 1.0f, 0.0f, false, Pulse},
}};

} // namespace

const Motion* FindMotion(std::string_view name) {
    for (const Motion& m : MOTIONS) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

} // namespace engine
