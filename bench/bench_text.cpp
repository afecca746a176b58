// What text costs a frame: shaping a label the first time, and setting labels already shaped and drawn
// (the steady state of a menu), headless. The labels are one line in each language the game speaks.
#include "engine/render/TextLayout.h"
#include "engine/render/Typesetter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* LABELS[] = {
    "Daily reward: Play",        "每日奖励 开始游戏",       "दैनिक इनाम हिन्दी खेलें",
    "Hadiah harian: Main",       "デイリー報酬 ゲーム開始", "Ежедневная награда",
    "Recompensa diaria ¡Jugar!", "Günlük ödül İşığı",       "Phần thưởng hằng ngày",
};
constexpr float SIZE = 36.0f;

engine::FontSet& Fonts() {
    static engine::FontSet fonts(engine::FontSet::DefaultSources(), engine::FontSet::DefaultSearchFolders());
    return fonts;
}

// Shaping all nine with nothing cached: what a frame pays for labels it has never shown.
void BM_ShapeNineNewLabels(benchmark::State& state) {
    for (auto _ : state) {
        engine::TextShaper shaper(Fonts());
        for (const char* label : LABELS) {
            benchmark::DoNotOptimize(shaper.Shape(label).advance);
        }
    }
}
BENCHMARK(BM_ShapeNineNewLabels)->Unit(benchmark::kMicrosecond);

// The first frame of nine labels: shaping and rasterising every glyph into a fresh atlas.
void BM_FirstFrameOfNineLabels(benchmark::State& state) {
    std::vector<engine::GlyphQuad> quads;
    for (auto _ : state) {
        engine::Typesetter typesetter(Fonts());
        quads.clear();
        for (const char* label : LABELS) {
            typesetter.Glyphs(label, {0.0f, 0.0f}, SIZE, quads);
        }
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_FirstFrameOfNineLabels)->Unit(benchmark::kMicrosecond);

// Every later frame: laying the nine out in their boxes (wrapping measures each word) and placing their
// glyphs, all from the caches.
void BM_LaterFrameOfNineLabels(benchmark::State& state) {
    engine::Typesetter typesetter(Fonts());
    const engine::TextLayout layout(
        [&](std::string_view text, float px) { return typesetter.Width(text, px); });
    std::vector<engine::GlyphQuad> quads;
    for (auto _ : state) {
        quads.clear();
        for (const char* label : LABELS) {
            const engine::TextBlock block{{{0.0f, 0.0f}, {300.0f, 120.0f}},
                                          {{label, engine::Color::White(), SIZE}}};
            for (const engine::PlacedText& piece : layout.Lay(block).pieces) {
                typesetter.Glyphs(piece.text, piece.position, piece.pixelSize, quads);
            }
        }
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["glyphs"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_LaterFrameOfNineLabels)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
