#pragma once

#include "engine/core/Component.h"

// Shows its object only the first time any DisableAfterFirstTime is ever activated: the stored flag is shared
// by all of them, so the first hint shown uses it up for every scene and every later run.
class DisableAfterFirstTime : public engine::Component {
public:
    static constexpr const char* PP_FIRST_TIME = "FirstTime";

    static void Reflect();

    // Uses the flag up and hides the object at once.
    void Disable();

protected:
    void OnActivate() override;
};
