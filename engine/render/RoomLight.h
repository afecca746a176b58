#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The light of a room's ceiling lamps, filling a box round its object (axis-aligned; the object's turn is
// ignored): every surface inside takes it, floors most and ceilings least, unshadowed. Where the sun casts no
// shadows (the lowest quality) the box also keeps the sun out, as its roof would. The boxes are also the
// walls world labels cannot be seen through: a label is drawn only in the camera's room.
class RoomLight : public Component {
public:
    // The renderer lights this many rooms at once; further ones are left dark.
    static constexpr int MAX_ROOMS = 8;

    Vec3 size{1.0f};
    Color color{1.0f, 0.95f, 0.86f, 1.0f};
    float intensity = 0.5f;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
