/*
 * Hides the listed characters that are active, then shows the one at the selected index.
 */
#include "game/frontend/ActiveSelectedPlayer.h"

#include "engine/data/TypeBuilder.h"
#include "game/floor/GameManager.h"

void ActiveSelectedPlayer::Reflect() {
    engine::Reflection::Instance()
        .Register<ActiveSelectedPlayer>("ActiveSelectedPlayer")
        .Field("players", &ActiveSelectedPlayer::players)
        .Field("currentPlayer", &ActiveSelectedPlayer::currentPlayer);
}

void ActiveSelectedPlayer::OnActivate() {
    for (const auto& player : players) {
        if (engine::GameObject* object = player.Get(); object && object->ActiveSelf()) {
            object->SetActive(false);
        }
    }
    // With an index out of range currentPlayer is untouched; the loop above may just have hidden
    // that character, so the activation below brings it back.
    const int selected = GameManager::ComputerNumber;
    if (selected >= 0 && static_cast<size_t>(selected) < players.size()) {
        currentPlayer = players[static_cast<size_t>(selected)];
    }
    if (engine::GameObject* shown = currentPlayer.Get()) {
        shown->SetActive(true);
    }
}
