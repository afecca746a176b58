#include "engine/render/RenderQuality.h"

namespace engine {

RenderQuality RenderQuality::ForLevel(int level) {
    if (level <= 0) {
        return {0.5f, false};
    }
    if (level == 1) {
        return {1.0f, false};
    }
    return {1.0f, true};
}

} // namespace engine
