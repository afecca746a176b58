#pragma once

// Why cash, gold or coins change hands: one per kind of trade, so that the business's books can be kept by
// it. The names are stable (they go into the debug log and may be stored): add new reasons, never rename.
enum class TradeReason {
    BikeForStand,
    RideBought,
    BikeSold,
    StandPlaced,
    ShowroomBought,
    SideUpgradeBought,
    UpperFloorBought,
    BillsPaid,
    GuardWages,
    RunningCost,
    Loan,
    CashPickup,
    GoldForCash,
    Reward,
    GoldBought,
    LevelUnlocked,
    WardrobeItemBought,
    CoinsWon,
};

const char* TradeReasonName(TradeReason reason);
