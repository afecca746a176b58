/*
 * Turns the offer pending at the current stand into a text of three lines, refreshed every frame.
 * OnFrame gathers the figures from the stand and its car record, and Describe does the arithmetic
 * and wording from its arguments alone. While no offer is pending the label keeps its last text.
 */
#include "game/ui/OfferInfo.h"

#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/MoneyText.h"
#include "game/floor/BaseHandler.h"
#include "game/ui/GUIManage.h"

void OfferInfo::Reflect() {
    engine::Reflection::Instance().Register<OfferInfo>("OfferInfo").Field("label", &OfferInfo::label);
}

std::string OfferInfo::Describe(int64_t offer, int64_t asking, int64_t value, int64_t cost, int64_t upkeep) {
    // An offer of 12000 on a bike that cost 9000 with 500 of upkeep gives 2500. A result of
    // exactly 0 is worded as a gain.
    const int64_t gain = offer - upkeep - cost;
    std::string text = "Offer " + MoneyText(offer) + (offer < value ? " ▼ under" : " ▲ at or over") +
                       " its value\nAsked " + MoneyText(asking) + " · cost you " + MoneyText(cost);
    if (upkeep > 0) {
        text += " + " + MoneyText(upkeep) + " workshop";
    }
    return text + "\nAccepting: " + (gain >= 0 ? "▲ gain " : "▼ loss ") + SignedMoneyText(gain);
}

void OfferInfo::OnFrame() {
    engine::Text* text = label.Get();
    const GUIManage* ui = GUIManage::Instance;
    const BaseHandler* stand = ui ? ui->currentBase.Get() : nullptr;
    if (!text || !stand || !stand->isPriceOffered) {
        return;
    }
    const Car& car = stand->carReference;
    text->text = Describe(stand->offeredPrice, stand->salePrice, stand->CarValue(), car.carPrice,
                          car.carMaintainaceCost);
}
