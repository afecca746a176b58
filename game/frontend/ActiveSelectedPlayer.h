#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// Shows the one of several character objects that the registry's selection (GameManager::ComputerNumber)
// names, each time it is activated; a selection outside the list keeps the character shown before.
class ActiveSelectedPlayer : public engine::Component {
public:
    static void Reflect();

    std::vector<engine::Ref<engine::GameObject>> players;
    engine::Ref<engine::GameObject> currentPlayer;

protected:
    void OnActivate() override;
};
