/*
 * Describes the probe components to the reflection registry, whose field flags decide what a save
 * holds.
 */
#include "tests/engine/save/SaveProbes.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/TemplateRefCodec.h"
#include "engine/data/TypeBuilder.h"

namespace saveprobes {

void RegisterSaveProbes() {
    probes::RegisterProbeTypes();
    using engine::FIELD_DESIGNER;
    using engine::FIELD_RUNTIME;
    using engine::FIELD_SAVED;
    auto& reflection = engine::Reflection::Instance();
    // The note, given no flags, and the run-time frame count stay out of saves. The saved fields
    // appear in a save in the order of this chain, so moving a line changes the layout that the
    // save tests compare.
    reflection.Register<Keeper>("Keeper")
        .Field("price", &Keeper::price, FIELD_DESIGNER | FIELD_SAVED)
        .Field("note", &Keeper::note)
        .Field("sold", &Keeper::sold, FIELD_DESIGNER | FIELD_SAVED)
        .Field("target", &Keeper::target, FIELD_SAVED)
        .Field("partner", &Keeper::partner, FIELD_SAVED)
        .Field("part", &Keeper::part, FIELD_SAVED)
        .Field("icon", &Keeper::icon, FIELD_SAVED)
        .Field("spawn", &Keeper::spawn, FIELD_SAVED)
        .Field("pool", &Keeper::pool, FIELD_SAVED)
        .Field("trim", &Keeper::trim, FIELD_SAVED)
        .Field("frames", &Keeper::frames, FIELD_RUNTIME);
    reflection.Register<Watcher>("Watcher").Field("value", &Watcher::value, FIELD_DESIGNER | FIELD_SAVED);
}

} // namespace saveprobes
