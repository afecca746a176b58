#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

// Beside the answer buttons of an offer: what the customer offers against the asking price and the bike's
// value, what the bike cost, and what accepting gains or loses. Up and down marks carry the comparison, so it
// reads without colour.
class OfferInfo : public engine::Component {
public:
    static void Reflect();

    engine::Ref<engine::Text> label;

    static std::string Describe(int64_t offer, int64_t asking, int64_t value, int64_t cost, int64_t upkeep);

protected:
    void OnFrame() override;
};
