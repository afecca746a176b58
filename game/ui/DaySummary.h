#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Ledger.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The end-of-day summary shown while the player sleeps: the day that just ended, from the books. It hides
// itself once the night it belongs to is over.
class DaySummary : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    // The night screen; the summary goes when it goes.
    engine::Ref<engine::GameObject> night;

    // "Sales 2 · offers refused 1 · thefts 0 ..." for the day; the profit is the trade's, with what went
    // into the showroom named beside it.
    static std::string Describe(const LedgerDay& day);

protected:
    void OnActivate() override;
    void OnFrame() override;
};
