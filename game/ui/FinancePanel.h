#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Ledger.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The finance screen, drawn from the books each time it opens: today's income and expenses by reason, a chart
// of the cash at the end of each day, a chart of income (bars up) against expenses (bars down) per day, and
// the bikes sold with their cost, price, profit and days on the floor, the best one marked. Up and down and
// the signs carry the meaning, so the charts read without their colours.
class FinancePanel : public engine::Component {
public:
    // Days the charts show, the newest on the right.
    static constexpr size_t CHART_DAYS = 14;
    static constexpr size_t TODAY_ROWS = 9;
    static constexpr size_t SALE_ROWS = 10;

    static void Reflect();

    engine::Ref<engine::Text> title;
    // Empty containers the panel fills: rows of today's figures, the two charts' bars, the rows of sales.
    engine::Ref<engine::GameObject> todayRows;
    engine::Ref<engine::GameObject> cashChart;
    engine::Ref<engine::GameObject> flowChart;
    engine::Ref<engine::GameObject> saleRows;

    // Redraws from the books (bound to the panel's refresh; done on every opening).
    void Refresh();

protected:
    void OnActivate() override;

private:
    void FillToday(const Ledger::Book& book);
    void FillCashChart(const Ledger::Book& book);
    void FillFlowChart(const Ledger::Book& book);
    void FillSales(const Ledger::Book& book);
};
