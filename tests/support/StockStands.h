#pragma once

// Stocking the shipped dealership's stands as the player does it, for the benchmarks and the tests that play
// a trading day without a player walking about.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"

#include <string>

namespace stock_stands {

constexpr const char* BIKE_ENTRY = "UI/BaseCarsPanel/Pages/Sedan/Entry";
constexpr int SEDAN_ENTRIES = 5;

// Buys a catalogue bike for every empty stand and prices it at its value with auto-sale on, through the
// interface as the player does it at the stand. Returns how many stands were stocked.
inline int StockEmptyStands(engine::World& world) {
    GUIManage* ui = GUIManage::Instance;
    GameManager* registry = GameManager::Instance;
    if (!ui || !registry || !ui->input_CarSalePrice || !ui->autoSale) {
        return 0;
    }
    int stocked = 0;
    for (const engine::Ref<BaseHandler>& ref : registry->handlers) {
        BaseHandler* stand = ref.Get();
        if (!stand || stand->isHadCarForSale || stand->placedCar) {
            continue;
        }
        const std::string entryPath = BIKE_ENTRY + std::to_string(stocked % SEDAN_ENTRIES);
        engine::GameObject* entry = world.FindByPath(entryPath);
        ShowInUI* bike = entry ? entry->GetComponent<ShowInUI>() : nullptr;
        if (!bike) {
            engine::Log().error("no bike entry at {}", entryPath);
            return stocked;
        }
        ui->currentBase = stand;
        bike->BuyFromBase();
        // A bike dear beside the cash asks first; the player says yes.
        if (ui->confirmPanel && ui->confirmPanel->ActiveSelf()) {
            ui->ConfirmPending();
        }
        if (!stand->placedCar) {
            // Out of cash: the stand stays empty until a sale pays for its bike.
            continue;
        }
        ui->input_CarSalePrice->SetText(std::to_string(stand->carReference.carPrice));
        ui->PricingDone();
        ui->autoSale->SetIsOn(true);
        ui->AutoSaleToggle();
        ++stocked;
    }
    ui->currentBase = nullptr;
    return stocked;
}

} // namespace stock_stands
