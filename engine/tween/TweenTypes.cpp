/*
 * Gives the easing curves and loop types their text names in the reflection registry, in one call
 * that fills both enums.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/data/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

void RegisterTweenTypes() {
    Reflection& r = Reflection::Instance();
    // Each value is paired with its name by hand, so a curve added to the enum has no name here
    // until it is listed as well. The name is a separate string: renaming the enumerator alone
    // leaves the registered text as it was.
    r.Enum<Ease>("Ease", {{Ease::Linear, "Linear"},
                          {Ease::InQuad, "InQuad"},
                          {Ease::OutQuad, "OutQuad"},
                          {Ease::InOutQuad, "InOutQuad"},
                          {Ease::InCubic, "InCubic"},
                          {Ease::OutCubic, "OutCubic"},
                          {Ease::InOutCubic, "InOutCubic"},
                          {Ease::InSine, "InSine"},
                          {Ease::OutSine, "OutSine"},
                          {Ease::InOutSine, "InOutSine"},
                          {Ease::InBack, "InBack"},
                          {Ease::OutBack, "OutBack"},
                          {Ease::InOutBack, "InOutBack"},
                          {Ease::InBounce, "InBounce"},
                          {Ease::OutBounce, "OutBounce"},
                          {Ease::InOutBounce, "InOutBounce"},
                          {Ease::InElastic, "InElastic"},
                          {Ease::OutElastic, "OutElastic"},
                          {Ease::InOutElastic, "InOutElastic"}});
    r.Enum<LoopType>("LoopType", {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}});
}

} // namespace engine
