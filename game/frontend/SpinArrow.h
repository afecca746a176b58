#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class SpinWheel;

// The wheel's fixed pointer. Armed by the wheel when it comes to rest; on the next physics step it reads the
// segment it points at (the one whose turn is nearest its own) and reports that segment's amount, once.
class SpinArrow : public engine::Component {
public:
    static void Reflect();

    // From the wheel's stop until the pointer has reported a segment.
    bool isSpin = false;

    // Pays `amount` on the scene's wheel.
    void AmountFix(int32_t amount);

protected:
    void OnPhysicsStep() override;

private:
    SpinWheel* Wheel() const;
};
