/*
 * Draws one chart in two forms, SVG text with labels and a pixel picture for PNG, from a shared
 * set of geometry helpers. ScaleOf first finds the largest amounts, the helpers turn amounts and
 * day positions into coordinates, and Write picks the form by the file's extension. A change in
 * the helpers reaches both forms, but the colours are set in each separately and have to be kept
 * in step.
 */
#include "app/showroom/DayChart.h"

#include "engine/platform/Screenshot.h"
#include "game/core/MoneyText.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;
constexpr int MARGIN = 60;

// The amounts drawn at full height. Both start at 1, so the divisions below never divide by zero
// when no day has a positive amount.
struct Scale {
    int64_t top = 1;
    int64_t flowTop = 1;
};

Scale ScaleOf(const std::vector<SimulatedDay>& days) {
    Scale s;
    for (const SimulatedDay& d : days) {
        s.top = std::max({s.top, d.cash});
        // Income and expenses share one top, so their bars can be compared by height.
        s.flowTop = std::max({s.flowTop, d.income, d.expenses});
    }
    return s;
}

// Cash fills the upper half; income and expenses the lower half around its middle line.
double CashY(int64_t cash, const Scale& s) {
    // Rows count downwards, so more cash means a smaller y: with a top of 1000, cash of 1000 gives
    // 60, 500 gives 165 and 0 gives 270. Negative cash is drawn as 0.
    return MARGIN + (HEIGHT / 2.0 - MARGIN) * (1.0 - static_cast<double>(std::max<int64_t>(cash, 0)) / s.top);
}
constexpr double FLOW_AXIS = HEIGHT * 0.75;
// The largest amount is 105 pixels high, so the bars stay between 300 and 510 around the axis at
// 405, clear of the day numbers at 528.
double FlowHeight(int64_t amount, const Scale& s) {
    return (HEIGHT * 0.25 - MARGIN / 2.0) * static_cast<double>(amount) / s.flowTop;
}
// The centre of a day's slot: seven days share 840 pixels, so each gets 120 and the first is
// centred at 60 + 60 = 120.
double SlotX(size_t i, size_t count) {
    return MARGIN + (WIDTH - 2.0 * MARGIN) * (static_cast<double>(i) + 0.5) / static_cast<double>(count);
}
// Bars fill 60 percent of their slot and leave the rest as a gap, 72 of 120 pixels for seven days.
// With no days the value goes unused, as the drawing loops do not run.
double SlotWidth(size_t count) {
    return (WIDTH - 2.0 * MARGIN) / static_cast<double>(count) * 0.6;
}

void FillRect(engine::Screenshot& p, double x0, double y0, double x1, double y1, const uint8_t rgb[3]) {
    // The corners may come in either order. Clamping keeps the writes below inside the buffer, and
    // since right and bottom are exclusive, a bar of no height draws nothing.
    const int left = std::clamp(static_cast<int>(std::lround(std::min(x0, x1))), 0, p.width);
    const int right = std::clamp(static_cast<int>(std::lround(std::max(x0, x1))), 0, p.width);
    const int top = std::clamp(static_cast<int>(std::lround(std::min(y0, y1))), 0, p.height);
    const int bottom = std::clamp(static_cast<int>(std::lround(std::max(y0, y1))), 0, p.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Pixels are three bytes each, row after row: at width 960, pixel x 2, y 1 starts at
            // byte (960 + 2) * 3 = 2886.
            std::copy_n(rgb, 3, p.rgb.begin() + (static_cast<ptrdiff_t>(y) * p.width + x) * 3);
        }
    }
}

engine::Screenshot Picture(const std::vector<SimulatedDay>& days) {
    static constexpr uint8_t BACKGROUND[3] = {24, 26, 34};
    static constexpr uint8_t AXIS[3] = {110, 110, 120};
    static constexpr uint8_t CASH[3] = {115, 180, 255};
    static constexpr uint8_t INCOME[3] = {90, 205, 100};
    static constexpr uint8_t EXPENSE[3] = {240, 115, 75};
    engine::Screenshot p;
    p.width = WIDTH;
    p.height = HEIGHT;
    // The buffer has to have its full size before the first FillRect, which writes into it without
    // growing it.
    p.rgb.resize(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    FillRect(p, 0, 0, WIDTH, HEIGHT, BACKGROUND);
    const Scale s = ScaleOf(days);
    FillRect(p, MARGIN, HEIGHT / 2.0 - 1, WIDTH - MARGIN, HEIGHT / 2.0 + 1, AXIS);
    FillRect(p, MARGIN, FLOW_AXIS - 1, WIDTH - MARGIN, FLOW_AXIS + 1, AXIS);
    const double w = SlotWidth(days.size());
    for (size_t i = 0; i < days.size(); ++i) {
        const double x = SlotX(i, days.size());
        FillRect(p, x - w / 2, CashY(days[i].cash, s), x + w / 2, HEIGHT / 2.0, CASH);
        // Income takes the left half of the bar's width and expenses the right half.
        FillRect(p, x - w / 2, FLOW_AXIS - FlowHeight(days[i].income, s), x, FLOW_AXIS, INCOME);
        FillRect(p, x, FLOW_AXIS, x + w / 2, FLOW_AXIS + FlowHeight(days[i].expenses, s), EXPENSE);
    }
    return p;
}

} // namespace

namespace DayChart {

std::string Svg(const std::vector<SimulatedDay>& days) {
    const Scale s = ScaleOf(days);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(WIDTH) +
                      "\" height=\"" + std::to_string(HEIGHT) +
                      "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"14\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#181a22\"/>\n";
    svg += "<text x=\"" + std::to_string(MARGIN) +
           "\" y=\"30\" fill=\"#eee\">Cash at the end of each day (top " + MoneyText(s.top) + ")</text>\n";
    svg += "<text x=\"" + std::to_string(MARGIN) + "\" y=\"" + std::to_string(HEIGHT / 2 + 30) +
           "\" fill=\"#eee\">Income (up) and expenses (down) per day (top " + MoneyText(s.flowTop) +
           ")</text>\n";
    auto line = [&](double y) {
        return "<line x1=\"" + std::to_string(MARGIN) + "\" x2=\"" + std::to_string(WIDTH - MARGIN) +
               "\" y1=\"" + std::to_string(y) + "\" y2=\"" + std::to_string(y) + "\" stroke=\"#6e6e78\"/>\n";
    };
    svg += line(HEIGHT / 2.0) + line(FLOW_AXIS);
    auto rect = [](double x, double y, double w, double h, const char* colour) {
        return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + colour + "\"/>\n";
    };
    const double w = SlotWidth(days.size());
    for (size_t i = 0; i < days.size(); ++i) {
        const SimulatedDay& d = days[i];
        const double x = SlotX(i, days.size());
        const double cashY = CashY(d.cash, s);
        // An SVG rectangle takes a top edge and a height, where FillRect takes two corners, so the
        // height is the distance down to the middle line.
        svg += rect(x - w / 2, cashY, w, HEIGHT / 2.0 - cashY, "#73b4ff");
        const double up = FlowHeight(d.income, s);
        const double down = FlowHeight(d.expenses, s);
        svg += rect(x - w / 2, FLOW_AXIS - up, w / 2, up, "#5acd64");
        svg += rect(x, FLOW_AXIS, w / 2, down, "#f0734b");
        svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(HEIGHT - 12) +
               "\" fill=\"#ccc\" text-anchor=\"middle\">" + std::to_string(d.day) + "</text>\n";
    }
    return svg + "</svg>\n";
}

// The comparison is exact, so chart.PNG is not accepted.
bool KnownFile(const std::filesystem::path& file) {
    return file.extension() == ".png" || file.extension() == ".svg";
}

bool Write(const std::vector<SimulatedDay>& days, const std::filesystem::path& file, std::string& error) {
    if (file.extension() == ".png") {
        return Picture(days).WritePng(file, error);
    }
    if (!KnownFile(file)) {
        error = "the chart must be a .svg or .png file: " + file.string();
        return false;
    }
    std::ofstream out(file);
    out << Svg(days);
    // A file that could not be opened shows up here too, since its stream is already in a failed
    // state.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace DayChart
