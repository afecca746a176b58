#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

#include <string>

// A branch on a stored flag for designers: the integer stored under prefName (0 when absent) picks which
// list runs.
class CheckCondition : public engine::Component {
public:
    static void Reflect();

    std::string prefName;
    // Runs when the stored integer is 0 or less, or absent.
    engine::ActionList onConditionFalse;
    engine::ActionList onConditionTrue;

    void CheckConditionFunction();
};
