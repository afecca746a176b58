/*
 * Draws the finance screen from scratch out of plain text and image widgets. Refresh takes one
 * reading of the books and passes it to four fill methods, one per container, each of which
 * empties its container, measures it and lays out rows or bars in coordinates that start at the
 * top left and grow downwards. A container that is not assigned is skipped and the others are
 * still drawn. The helpers hold pointers into that one reading, so it has to outlive the fill
 * calls.
 */
#include "game/ui/FinancePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/core/MoneyText.h"
#include "game/ui/DayResult.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr engine::Color INCOME_COLOR{0.35f, 0.8f, 0.4f, 1.0f};
constexpr engine::Color EXPENSE_COLOR{0.95f, 0.45f, 0.3f, 1.0f};
constexpr engine::Color CASH_COLOR{0.45f, 0.7f, 1.0f, 1.0f};
constexpr engine::Color AXIS_COLOR{1.0f, 1.0f, 1.0f, 0.35f};
constexpr engine::Color TEXT_COLOR{0.92f, 0.92f, 0.95f, 1.0f};
constexpr float ROW_HEIGHT = 44.0f;
constexpr float CELL_FONT = 28.0f;
// Room under a chart's bars for the day numbers.
constexpr float DAY_LABEL_HEIGHT = 34.0f;

// A widget placed from its parent's top left, as the reference canvas measures.
engine::GameObject& Widget(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                           engine::Vec2 size) {
    engine::GameObject& object = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = engine::Vec2(0.0f);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

// Labels and bars are drawn with raycastTarget off, so they do not catch pointer input meant for
// controls around or beneath them.
void Label(engine::GameObject& parent, const std::string& text, engine::Vec2 position, engine::Vec2 size,
           engine::Color color = TEXT_COLOR, float fontSize = CELL_FONT) {
    auto* label = Widget(parent, "Text", position, size).AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
}

void Bar(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size, engine::Color color) {
    auto* bar = Widget(parent, "Bar", position, size).AddComponent<engine::Image>();
    bar->color = color;
    bar->raycastTarget = false;
}

// Removes what the previous refresh drew. Each fill method runs it before drawing, directly or
// through StartChart, so repeated openings do not pile up widgets.
void Clear(engine::GameObject& container) {
    for (engine::Transform* child : container.GetTransform().Children()) {
        container.GetWorld().Destroy(child->GetGameObject());
    }
}

// Reads the size from sizeDelta, which equals the real size only when the anchors meet in one
// point, as Widget sets them. Without a RectTransform the size is zero, and whatever is laid out
// from it collapses.
engine::Vec2 SizeOf(const engine::GameObject& container) {
    const auto* rect = container.GetComponent<engine::RectTransform>();
    return rect ? rect->sizeDelta : engine::Vec2(0.0f);
}

// The days the charts show: the newest CHART_DAYS of the books.
std::vector<const LedgerDay*> ChartDays(const Ledger::Book& book) {
    // The pointers lead into book.days and are valid only while the book lives unchanged. With 20
    // days in the books, first is 6 and entries 6 to 19 are kept; the size is compared before
    // subtracting because an unsigned result below zero would wrap round.
    std::vector<const LedgerDay*> days;
    const size_t first =
        book.days.size() > FinancePanel::CHART_DAYS ? book.days.size() - FinancePanel::CHART_DAYS : 0;
    for (size_t i = first; i < book.days.size(); ++i) {
        days.push_back(&book.days[i]);
    }
    return days;
}

// A chart emptied and ready to draw the books' last days into; with no days yet it says so and holds none.
struct ChartFrame {
    engine::Vec2 size;
    std::vector<const LedgerDay*> days;
};

// The size is measured even when there are no days, since the message is laid out over the whole
// chart. Callers must stop on an empty day list, or they would draw an axis across that message.
ChartFrame StartChart(engine::GameObject& chart, const Ledger::Book& book) {
    Clear(chart);
    ChartFrame frame{SizeOf(chart), ChartDays(book)};
    if (frame.days.empty()) {
        Label(chart, "The chart fills in as the days go by.", {0.0f, 0.0f}, frame.size);
    }
    return frame;
}

} // namespace

void FinancePanel::Reflect() {
    engine::Reflection::Instance()
        .Register<FinancePanel>("FinancePanel")
        .Field("title", &FinancePanel::title)
        .Field("todayRows", &FinancePanel::todayRows)
        .Field("cashChart", &FinancePanel::cashChart)
        .Field("flowChart", &FinancePanel::flowChart)
        .Field("saleRows", &FinancePanel::saleRows)
        .Operation("Refresh", &FinancePanel::Refresh);
}

void FinancePanel::OnActivate() {
    Refresh();
}

void FinancePanel::Refresh() {
    // One reading serves the title and the four sections, so their figures agree with one another.
    const Ledger::Book book = Ledger::Read();
    if (engine::Text* text = title.Get()) {
        text->text = "Finance · Day " + std::to_string(book.day) + " · Cash " +
                     MoneyText(GameSettingsData::Instance().Cash().ToInt64());
    }
    FillToday(book);
    FillCashChart(book);
    FillFlowChart(book);
    FillSales(book);
}

// Lists income first, then running expenses, a rule, the day's profit or loss, and last the
// investments. With three lines the rule lies at 138, the profit row at 144 and the first
// investment at 188.
void FinancePanel::FillToday(const Ledger::Book& book) {
    engine::GameObject* rows = todayRows.Get();
    if (!rows) {
        return;
    }
    Clear(*rows);
    const float width = SizeOf(*rows).x;
    // Null when the books hold nothing for the current day; the list then shows its message and
    // the result falls back to a default DayResult.
    const LedgerDay* today = book.FindDay(book.day);
    std::vector<std::pair<std::string, int64_t>> lines;
    // What went into the showroom: listed after the day's result, which it is no part of.
    std::vector<std::pair<std::string, int64_t>> invested;
    if (today) {
        for (const auto& [reason, amount] : today->income) {
            lines.emplace_back(Ledger::Label(reason), amount);
        }
        // Expenses are negated here so that they print with the opposite sign to income. The
        // reason alone decides which of the two lists an amount joins.
        for (const auto& [reason, amount] : today->expenses) {
            (DayResult::IsInvestment(reason) ? invested : lines).emplace_back(Ledger::Label(reason), -amount);
        }
    }
    // Income was added first, so expenses are the first to be cut. Investments do not count
    // towards this limit, and the profit below is still worked out from the whole day, so the
    // visible lines need not add up to it.
    if (lines.size() > TODAY_ROWS) {
        lines.resize(TODAY_ROWS);
    }
    float y = 0.0f;
    if (lines.empty()) {
        Label(*rows, "No money has changed hands today.", {0.0f, y}, {width, ROW_HEIGHT});
        y += ROW_HEIGHT;
    }
    for (const auto& [name, amount] : lines) {
        Label(*rows, name, {0.0f, y}, {width * 0.6f, ROW_HEIGHT});
        Label(*rows, SignedMoneyText(amount), {width * 0.6f, y}, {width * 0.4f, ROW_HEIGHT},
              amount >= 0 ? INCOME_COLOR : EXPENSE_COLOR);
        y += ROW_HEIGHT;
    }
    const DayResult result = today ? DayResult::Of(*today) : DayResult{};
    const int64_t profit = result.tradingProfit;
    Bar(*rows, {0.0f, y + 6.0f}, {width, 2.0f}, AXIS_COLOR);
    y += 12.0f;
    Label(*rows, profit >= 0 ? "Profit today" : "Loss today", {0.0f, y}, {width * 0.6f, ROW_HEIGHT});
    Label(*rows, MoneyText(profit), {width * 0.6f, y}, {width * 0.4f, ROW_HEIGHT},
          profit >= 0 ? INCOME_COLOR : EXPENSE_COLOR);
    // The profit row did not advance y, so each investment steps down before drawing instead of
    // after.
    for (const auto& [name, amount] : invested) {
        y += ROW_HEIGHT;
        Label(*rows, name, {0.0f, y}, {width * 0.6f, ROW_HEIGHT});
        Label(*rows, SignedMoneyText(amount), {width * 0.6f, y}, {width * 0.4f, ROW_HEIGHT}, CASH_COLOR);
    }
}

// Draws one bar per day for the closing cash, scaled so that the richest day shown fills the plot.
void FinancePanel::FillCashChart(const Ledger::Book& book) {
    engine::GameObject* chart = cashChart.Get();
    if (!chart) {
        return;
    }
    const auto [size, days] = StartChart(*chart, book);
    if (days.empty()) {
        return;
    }
    // Starting at 1 keeps the later division away from zero when no day shown ended with cash.
    int64_t highest = 1;
    for (const LedgerDay* day : days) {
        highest = std::max(highest, day->endCash);
    }
    const float plot = size.y - DAY_LABEL_HEIGHT;
    // Slots are sized for the full CHART_DAYS, not for the days at hand, so bars keep their width
    // as the books grow. In a chart 1400 wide a slot is 100, and five days fill the left 500.
    const float slot = size.x / static_cast<float>(CHART_DAYS);
    Bar(*chart, {0.0f, plot}, {size.x, 2.0f}, AXIS_COLOR);
    // The negative y puts the caption above the chart's own top edge, clear of the tallest bar.
    Label(*chart, "top " + MoneyText(highest), {size.x - 260.0f, -34.0f}, {260.0f, 30.0f}, AXIS_COLOR, 22.0f);
    for (size_t i = 0; i < days.size(); ++i) {
        // With a plot of 300 and a highest of 10000, cash of 2500 gives a bar of 75. Cash at or
        // below zero is drawn as a sliver of 2, so the day still shows a mark.
        const float height =
            std::max(2.0f, plot * static_cast<float>(std::max<int64_t>(0, days[i]->endCash)) /
                               static_cast<float>(highest));
        const float x = slot * static_cast<float>(i);
        Bar(*chart, {x + slot * 0.15f, plot - height}, {slot * 0.7f, height}, CASH_COLOR);
        Label(*chart, std::to_string(days[i]->day), {x, plot + 2.0f}, {slot, DAY_LABEL_HEIGHT - 4.0f},
              TEXT_COLOR, 22.0f);
    }
}

// Draws income upwards and expenses downwards from a middle axis, both measured against the same
// highest figure so that their heights can be compared within a day and between days.
void FinancePanel::FillFlowChart(const Ledger::Book& book) {
    engine::GameObject* chart = flowChart.Get();
    if (!chart) {
        return;
    }
    const auto [size, days] = StartChart(*chart, book);
    if (days.empty()) {
        return;
    }
    int64_t highest = 1;
    for (const LedgerDay* day : days) {
        highest = std::max({highest, day->Income(), day->Expenses()});
    }
    // A chart 434 high leaves 200 for each half. If the highest figure is 8000, income of 8000
    // rises the full 200 and expenses of 2000 reach down 50.
    const float half = (size.y - DAY_LABEL_HEIGHT) / 2.0f;
    const float slot = size.x / static_cast<float>(CHART_DAYS);
    Bar(*chart, {0.0f, half}, {size.x, 2.0f}, AXIS_COLOR);
    for (size_t i = 0; i < days.size(); ++i) {
        const float x = slot * static_cast<float>(i);
        const float up = half * static_cast<float>(days[i]->Income()) / static_cast<float>(highest);
        const float down = half * static_cast<float>(days[i]->Expenses()) / static_cast<float>(highest);
        // Unlike the cash chart, a zero figure gets no bar here, so a day without income or
        // expenses leaves that side bare.
        if (up > 0.0f) {
            Bar(*chart, {x + slot * 0.15f, half - up}, {slot * 0.7f, up}, INCOME_COLOR);
        }
        if (down > 0.0f) {
            // The offset of 2 clears the axis line. In a chart 434 high the longest expense bar
            // runs from 202 to 402, exactly where the day numbers begin.
            Bar(*chart, {x + slot * 0.15f, half + 2.0f}, {slot * 0.7f, down}, EXPENSE_COLOR);
        }
        Label(*chart, std::to_string(days[i]->day), {x, size.y - DAY_LABEL_HEIGHT + 2.0f},
              {slot, DAY_LABEL_HEIGHT - 4.0f}, TEXT_COLOR, 22.0f);
    }
}

// Draws a heading row, a rule and then the best-earning sales, at most SALE_ROWS of them.
void FinancePanel::FillSales(const Ledger::Book& book) {
    engine::GameObject* rows = saleRows.Get();
    if (!rows) {
        return;
    }
    Clear(*rows);
    const float width = SizeOf(*rows).x;
    // Bike, cost, price sold for, profit, days: shares of the table's width.
    const float columns[] = {0.3f, 0.17f, 0.17f, 0.22f, 0.14f};
    // Lays the cells out side by side by the column shares, which add up to 1; at a width of 1000
    // they start at 0, 300, 470, 640 and 860. Only the fourth cell, the profit, takes the given
    // colour. A row must not have more cells than there are columns.
    auto row = [&](float y, const std::vector<std::string>& cells, engine::Color profitColor) {
        float x = 0.0f;
        for (size_t c = 0; c < cells.size(); ++c) {
            Label(*rows, cells[c], {x, y}, {width * columns[c], ROW_HEIGHT},
                  c == 3 ? profitColor : TEXT_COLOR);
            x += width * columns[c];
        }
    };
    row(0.0f, {"Bike", "Cost", "Price", "Profit", "Days"}, TEXT_COLOR);
    Bar(*rows, {0.0f, ROW_HEIGHT}, {width, 2.0f}, AXIS_COLOR);
    if (book.sales.empty()) {
        Label(*rows, "No bike sold yet.", {0.0f, ROW_HEIGHT + 8.0f}, {width, ROW_HEIGHT});
        return;
    }
    // Pointers are sorted instead of the sales themselves, which leaves the book as it was read.
    std::vector<const LedgerSale*> sales;
    for (const LedgerSale& sale : book.sales) {
        sales.push_back(&sale);
    }
    // The best earner first, so the question "which bike earned most" answers itself.
    std::stable_sort(sales.begin(), sales.end(),
                     [](const LedgerSale* a, const LedgerSale* b) { return a->Profit() > b->Profit(); });
    // The cut comes after the sort, so the rows dropped are the lowest earners. Sales with equal
    // profit keep their order from the books.
    if (sales.size() > SALE_ROWS) {
        sales.resize(SALE_ROWS);
    }
    float y = ROW_HEIGHT + 8.0f;
    for (size_t i = 0; i < sales.size(); ++i) {
        const LedgerSale& s = *sales[i];
        const int64_t profit = s.Profit();
        // The star goes to the first row only, and only if that sale made money, so a table of
        // losses has no winner. A negative daysOnFloor is shown as a dash instead of a number.
        row(y,
            {(i == 0 && profit > 0 ? "★ " : "") + s.bike, MoneyText(s.cost), MoneyText(s.price),
             SignedMoneyText(profit), s.daysOnFloor < 0 ? "–" : std::to_string(s.daysOnFloor)},
            profit >= 0 ? INCOME_COLOR : EXPENSE_COLOR);
        y += ROW_HEIGHT;
    }
}
