#pragma once

#include "engine/physics/BodyId.h"
#include "engine/physics/PhysicsQuery.h"

#include <LinearMath/btTransform.h>
#include <glm/glm.hpp>
#include <vector>

class btCollisionObject;

namespace engine {

// The last still move of each character body (a move that left it where it was: a character standing on
// the floor, pressed down by its own weight), with a box around everything that move could have looked at.
// The same move asked again from the same placement gives the same result while nothing in that box
// changes, so it is handed back instead of being swept again. A body whose bounds reach into the box and
// moves, comes, goes, switches on or off or changes shape, layer or group makes the move be forgotten: the
// world reports every such change here, before and after it.
class MoveMemory {
public:
    const MoveResult* Recall(BodyId body, const btTransform& placement, const glm::vec3& displacement,
                             float stepHeight) const;
    // Takes the box from the body's bounds where it stands now.
    void Remember(BodyId body, const btCollisionObject& object, const glm::vec3& displacement,
                  float stepHeight, const MoveResult& result);
    void Touched(const btCollisionObject& object) {
        if (!moves_.empty()) {
            Forget(object);
        }
    }
    void Clear() { moves_.clear(); }

private:
    struct StillMove {
        BodyId body;
        btTransform placement;
        glm::vec3 displacement{0.0f};
        float stepHeight = 0.0f;
        MoveResult result;
        btVector3 reachMin;
        btVector3 reachMax;
    };

    // Forgets every move whose box the object's bounds overlap.
    void Forget(const btCollisionObject& object);

    std::vector<StillMove> moves_;
};

} // namespace engine
