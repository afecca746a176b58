#pragma once

#include "engine/physics/LayerCollisionTable.h"
#include "engine/physics/MoveMemory.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsQuery.h"

#include <optional>
#include <vector>

namespace engine {

// Moves a body by sweeping its shape: it first leaves anything it was pushed into, then stops a skin's width
// short of what blocks it and slides along it for what is left of the move, a few times over. Given a step
// height, a move stopped by a wall is tried again lifted by that height and set down on what lies beyond, and
// kept when it lands on ground further on: that is how characters climb stairs and kerbs.
class SlideMover {
public:
    static constexpr int MAX_SLIDES = 4;
    static constexpr int MAX_RECOVERIES = 4;
    // Gap kept to surfaces, so the next sweep does not start in contact.
    static constexpr float SKIN = 0.01f;
    // Surfaces at most about 60 degrees steep count as ground.
    static constexpr float GROUND_MIN_NORMAL_Y = 0.5f;

    // Every placement is reported to the memory, before and after.
    SlideMover(btCollisionWorld& world, std::vector<PhysicsBody>& bodies, const LayerCollisionTable& table,
               MoveMemory& memory)
        : world_(world), bodies_(bodies), table_(table), memory_(memory) {}

    MoveResult Move(PhysicsBody& body, const glm::vec3& displacement, float stepHeight);
    // Whether the last move began by pushing its body out of something.
    bool PushedOut() const { return pushedOut_; }

private:
    struct Hit {
        float fraction;
        glm::vec3 normal;
    };

    glm::vec3 Slide(const PhysicsBody& body, glm::vec3 position, const glm::vec3& displacement,
                    MoveResult& result) const;
    glm::vec3 StepOver(const PhysicsBody& body, glm::vec3 position, const glm::vec3& displacement,
                       float stepHeight, MoveResult& result) const;
    std::optional<Hit> Sweep(const PhysicsBody& body, const glm::vec3& from, const glm::vec3& delta) const;
    // Whether the body had to be moved.
    bool Depenetrate(PhysicsBody& body) const;
    void Place(PhysicsBody& body, const glm::vec3& position) const;

    btCollisionWorld& world_;
    std::vector<PhysicsBody>& bodies_;
    const LayerCollisionTable& table_;
    MoveMemory& memory_;
    bool pushedOut_ = false;
};

} // namespace engine
