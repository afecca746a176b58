#pragma once

#include "engine/core/Component.h"

// Turns its object about the vertical axis; the sandbox scene's simplest moving thing.
class Spinner : public engine::Component {
public:
    static void Reflect();

    float degreesPerSecond = 90.0f;
    int turns = 0;

protected:
    void OnFrame() override;

private:
    float angle_ = 0.0f;
};
