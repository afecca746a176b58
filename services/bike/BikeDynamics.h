#pragma once

// How the motorbike goes, as plain numbers: speed from throttle, brakes and drag, steering that follows the
// input at a finite rate and turns less at speed, the turn of a bicycle model with the given wheel base, and
// the lean into the turn that balances it. The controller applies the result to the scene.
struct BikeDynamics {
    // What the rider asks for in one step: throttle and brake 0..1, steer -1 (left) .. 1 (right).
    struct Controls {
        float throttle = 0.0f;
        float brake = 0.0f;
        float steer = 0.0f;
    };
    // What one step comes to: metres along the bike's heading and degrees turned (positive to the right).
    struct Motion {
        float distance = 0.0f;
        float turn = 0.0f;
    };

    static void Reflect();

    // Metres per second forwards and backwards (braking at a standstill backs the bike up).
    float maxSpeed = 14.0f;
    float maxReverseSpeed = 2.5f;
    // Metres per second squared.
    float acceleration = 4.5f;
    float brakeDeceleration = 9.0f;
    float rollingResistance = 0.4f;
    // Share of the speed lost per second to the air.
    float drag = 0.05f;
    // Metres between the axles.
    float wheelBase = 1.4f;
    // Front wheel angle at full steer, standing and at top speed, in degrees.
    float maxSteerAngle = 30.0f;
    float topSpeedSteerAngle = 6.0f;
    // Full steer is reached from straight ahead in 1 / steerRate seconds.
    float steerRate = 3.0f;
    float maxLean = 40.0f;
    // Degrees per second the lean follows the turn.
    float leanRate = 120.0f;

    Motion Step(const Controls& controls, float dt, float gravity);
    // Parked: no speed, straight wheel, upright.
    void Hold();
    // The bike made only this speed along its heading (a wall was in the way); it keeps no more.
    void Blocked(float madeSpeed);

    float Speed() const { return speed_; }
    // -1 .. 1 as the steering has followed the input so far.
    float Steer() const { return steer_; }
    // Front wheel angle in degrees, positive to the right.
    float SteerAngle() const;
    // Metres; infinite while going straight.
    float TurningRadius() const;
    // Degrees, positive leaning to the right.
    float Lean() const { return lean_; }

private:
    void Accelerate(const Controls& controls, float dt);

    float speed_ = 0.0f;
    float steer_ = 0.0f;
    float lean_ = 0.0f;
};
