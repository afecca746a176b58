#pragma once

#include "engine/core/Component.h"

#include <string>

// Counts how often the sandbox scene has been opened, in the preference store.
class VisitCounter : public engine::Component {
public:
    static void Reflect();

    std::string key = "SandboxVisits";
    int visits = 0;

    void Forget();

protected:
    void OnFirstFrame() override;
};
