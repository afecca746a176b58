/*
 * The first frame reads the stored number, adds one and writes it back, so visits includes the
 * current opening.
 */
#include "app/showroom/sandbox/VisitCounter.h"

#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"

void VisitCounter::Reflect() {
    engine::Reflection::Instance()
        .Register<VisitCounter>("VisitCounter")
        .Field("key", &VisitCounter::key)
        .Field("visits", &VisitCounter::visits, engine::FIELD_RUNTIME)
        .Operation("Forget", &VisitCounter::Forget);
}

void VisitCounter::OnFirstFrame() {
    auto& store = GetWorld().System<engine::Preferences>().Store();
    visits = store.GetInt(key) + 1;
    store.SetInt(key, visits);
}

// Clears the stored entry and the field together; otherwise visits would go on showing the old
// count.
void VisitCounter::Forget() {
    GetWorld().System<engine::Preferences>().Store().DeleteKey(key);
    visits = 0;
}
