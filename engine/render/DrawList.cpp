/*
 * Splits a frame's meshes by opacity and orders each half for drawing; a frame goes Clear, Add for
 * each mesh, then Sort.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    opaque_.clear();
    transparent_.clear();
}

// Alpha decides the list: 0 is dropped, 0.5 is transparent, 1 and above is opaque.
void DrawList::Add(const DrawItem& item) {
    if (item.color.a <= 0.0f) {
        return;
    }
    (item.color.a < 1.0f ? transparent_ : opaque_).push_back(item);
}

void DrawList::Sort() {
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.shape != b.shape) {
            return a.shape < b.shape;
        }
        return a.viewDepth < b.viewDepth;
    });
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
}

} // namespace engine
