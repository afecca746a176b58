/*
 * Works out afresh each frame whether btn should show, and touches it only when the answer
 * changes. The ad flag asks AdRequests, the bill flag asks the game settings and the showroom flag
 * asks GameManager.
 */
#include "game/ui/ActiveBasedOnCondition.h"

#include "engine/data/TypeBuilder.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/GameManager.h"
#include "game/ui/AdRequests.h"

void ActiveBasedOnCondition::Reflect() {
    engine::Reflection::Instance()
        .Register<ActiveBasedOnCondition>("ActiveBasedOnCondition")
        .Field("btn", &ActiveBasedOnCondition::btn)
        .Field("isAdButton", &ActiveBasedOnCondition::isAdButton)
        .Field("isBillButton", &ActiveBasedOnCondition::isBillButton)
        .Field("isShowroomOpen", &ActiveBasedOnCondition::isShowroomOpen)
        .Field("isAdAvailable", &ActiveBasedOnCondition::isAdAvailable, engine::FIELD_RUNTIME);
}

void ActiveBasedOnCondition::OnFrame() {
    // Starting from the present state means that with no flag set btn stays as it is.
    bool shown = btn && btn->ActiveSelf();
    if (isAdButton) {
        if (const std::optional<bool> ready = AdRequests::AnyRewardedReady()) {
            isAdAvailable = *ready;
        }
        shown = isAdAvailable;
    }
    if (isBillButton) {
        shown = GameSettingsData::Instance().IsBillsPayable();
    }
    if (isShowroomOpen) {
        // The sense is reversed against the flag's name: an open showroom hides btn.
        shown = !GameManager::IsShowroomOpen;
    }
    if (btn && btn->ActiveSelf() != shown) {
        btn->SetActive(shown);
    }
}
