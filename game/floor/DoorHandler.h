#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"
#include "engine/physics/Collider.h"

// Swings one or two door leaves open by animating their local angles, optionally closing them again after
// closeDelay. While the door is open its own trigger is switched off, so it re-arms only once it has shut.
class DoorHandler : public engine::Component {
public:
    static void Reflect();

    bool autoClose = false;
    bool canDisable = false;
    float openTime = 1.0f;
    float closeDelay = 0.0f;
    engine::Ref<engine::GameObject> door_1;
    engine::Ref<engine::GameObject> door_2;
    engine::Vec3 door_1_Rot{0.0f};
    engine::Vec3 door_2_Rot{0.0f};
    engine::ActionList extra;
    engine::ActionList extraOnClose;

    // Run-time.
    engine::SequenceHandle closeHandle;
    engine::SequenceHandle co_Door_1;
    engine::SequenceHandle co_Door_2;
    engine::Vec3 start_Door_1_Rot{0.0f};
    engine::Vec3 start_Door_2_Rot{0.0f};
    engine::WaitSeconds wait;
    engine::Ref<engine::Collider> _collider;
    bool isDoorOpened = false;

    // Opens a closed door (and schedules its close when autoClose); runs extra on every call.
    void OpenDoor();
    // Starts the close wait again from now.
    void CloseDoor();

protected:
    void OnFirstFrame() override;

private:
    // Stops the leaf's running animation and swings it from where it is now to `to`.
    void SwingLeaf(const engine::Ref<engine::GameObject>& leaf, engine::SequenceHandle& handle,
                   const engine::Vec3& to, bool closing);
    engine::Sequence AnimateLeaf(engine::Ref<engine::GameObject> leaf, engine::Vec3 from, engine::Vec3 to,
                                 bool closing);
    engine::Sequence CloseAfterDelay();
    void FinishClosing();
};
