/*
 * Stores one 32-bit row per layer, where bit b of row a says whether the two collide. SetCollides
 * writes both rows so the table stays symmetric, and the settings form is converted to and from it
 * by going through SetCollides and Collides.
 */
#include "engine/physics/LayerCollisionTable.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Guards both the row index and the shift, which is undefined for 32 or more.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerCollisionTable::LAYER_COUNT;
}
} // namespace

LayerCollisionTable::LayerCollisionTable() {
    rows_.fill(0xFFFFFFFFu);
}

bool LayerCollisionTable::Collides(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (rows_[a] >> b & 1u) != 0;
}

void LayerCollisionTable::SetCollides(int a, int b, bool collides) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log().warn("physics: layer pair ({}, {}) is outside 0..31; collision table unchanged", a, b);
        return;
    }
    if (collides) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        // Ignoring (8, 9) clears bit 9 of row 8 and bit 8 of row 9. For a layer paired with itself
        // both lines clear the same bit.
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

LayerCollisionTable LayerCollisionTable::FromIgnoredPairs(std::span<const LayerPair> ignored) {
    LayerCollisionTable table;
    for (const LayerPair& pair : ignored) {
        table.SetCollides(pair[0], pair[1], false);
    }
    return table;
}

std::vector<LayerCollisionTable::LayerPair> LayerCollisionTable::IgnoredPairs() const {
    std::vector<LayerPair> pairs;
    for (int a = 0; a < LAYER_COUNT; ++a) {
        // Starting at a includes a layer that ignores itself and lists each symmetric pair once.
        for (int b = a; b < LAYER_COUNT; ++b) {
            if (!Collides(a, b)) {
                pairs.push_back({a, b});
            }
        }
    }
    return pairs;
}

uint32_t LayerCollisionTable::Row(int layer) const {
    return ValidLayer(layer) ? rows_[layer] : 0u;
}

} // namespace engine
