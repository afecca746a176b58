/*
 * Describes the probe components to the engine's reflection registry, tying the names used in data
 * and scripts to C++ members. Enum and records come first, then Gauge, then Probe, which builds on
 * it. A new probe member needs a line here as well as in its class to be reachable by name.
 */
#include "tests/support/ProbeTypes.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/TemplateRefCodec.h"
#include "engine/data/TypeBuilder.h"

namespace probes {

std::vector<std::string>& Recorder::Journal() {
    // Built at first use and kept for the whole program, so entries from one test remain until
    // someone clears them through the returned reference.
    static std::vector<std::string> journal;
    return journal;
}

void RegisterProbeTypes() {
    // Tests may call this as often as they like; later calls return before touching the registry.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    auto& reflection = engine::Reflection::Instance();
    reflection.Enum<Mode>("Mode",
                          {{Mode::Idle, "Idle"}, {Mode::Running, "Running"}, {Mode::Broken, "Broken"}});
    reflection.Record<Size>("Size").Field("length", &Size::length).Field("width", &Size::width);
    reflection.Record<Trim>("Trim")
        .Field("colour", &Trim::colour)
        .Field("doors", &Trim::doors)
        .Field("size", &Trim::size);
    reflection.Register<Gauge>("Gauge")
        .Field("label", &Gauge::label)
        .Field("level", &Gauge::level)
        .Operation("Fill", &Gauge::Fill);
    // Base names Gauge, so label, level and Fill are not listed again here.
    reflection.Register<Probe>("Probe")
        .Base<Gauge>()
        .Field("count", &Probe::count)
        .Field("mode", &Probe::mode)
        .Field("trim", &Probe::trim)
        .Field("stops", &Probe::stops)
        .Field("trims", &Probe::trims)
        .Field("target", &Probe::target)
        .Field("partner", &Probe::partner)
        .Field("part", &Probe::part)
        .Field("icon", &Probe::icon)
        .Field("spawn", &Probe::spawn)
        .Field("onUse", &Probe::onUse)
        .Field("uses", &Probe::uses, engine::FIELD_RUNTIME)
        .Field("total", &Probe::total, engine::FIELD_DESIGNER | engine::FIELD_SAVED)
        .Operation("Add", &Probe::Add)
        .Operation("Rename", &Probe::Rename)
        .Operation("Configure", &Probe::Configure)
        .Operation("Aim", &Probe::Aim)
        .Operation("Use", &Probe::Use);
    reflection.Register<Recorder>("Recorder").Field("label", &Recorder::label);
}

} // namespace probes
