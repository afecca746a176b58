#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Which layers touch which: a symmetric 32x32 table, every pair colliding until told otherwise.
class LayerCollisionTable {
public:
    static constexpr int LAYER_COUNT = 32;

    LayerCollisionTable();

    // False for a layer outside 0..31.
    bool Collides(int a, int b) const;
    // Sets both directions; a layer outside 0..31 is logged and changes nothing.
    void SetCollides(int a, int b, bool collides);
    // Bit n set when `layer` collides with layer n; 0 for a layer outside 0..31.
    uint32_t Row(int layer) const;

    // The settings form: the layer pairs that do not collide, each pair once, lower layer first.
    using LayerPair = std::array<int, 2>;
    static LayerCollisionTable FromIgnoredPairs(std::span<const LayerPair> ignored);
    std::vector<LayerPair> IgnoredPairs() const;

    bool operator==(const LayerCollisionTable&) const = default;

private:
    std::array<uint32_t, LAYER_COUNT> rows_;
};

} // namespace engine
