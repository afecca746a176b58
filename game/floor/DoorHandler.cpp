/*
 * Swings up to two door leaves between their starting angles and their open angles with timed
 * sequences. OpenDoor starts a swing per leaf, and CloseDoor starts a wait that ends in the swings
 * back; each leaf has one handle, so a new swing replaces the one running. The flag isDoorOpened
 * ties these together: it turns true as opening starts and false again when a closing swing
 * reaches its end. OnFirstFrame has to run first, since it records the closed angles and the
 * collider.
 */
#include "game/floor/DoorHandler.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "game/util/ExtentionMethods.h"

namespace {
// Frame steps sum with rounding; without it ten 0.1 s steps of a 1 s swing would need an eleventh frame.
constexpr float PROGRESS_EPSILON = 1e-5f;
} // namespace

void DoorHandler::Reflect() {
    engine::Reflection::Instance()
        .Register<DoorHandler>("DoorHandler")
        .Field("autoClose", &DoorHandler::autoClose)
        .Field("canDisable", &DoorHandler::canDisable)
        .Field("openTime", &DoorHandler::openTime)
        .Field("closeDelay", &DoorHandler::closeDelay)
        .Field("door_1", &DoorHandler::door_1)
        .Field("door_2", &DoorHandler::door_2)
        .Field("door_1_Rot", &DoorHandler::door_1_Rot)
        .Field("door_2_Rot", &DoorHandler::door_2_Rot)
        .Field("extra", &DoorHandler::extra)
        .Field("extraOnClose", &DoorHandler::extraOnClose)
        .Field("start_Door_1_Rot", &DoorHandler::start_Door_1_Rot, engine::FIELD_RUNTIME)
        .Field("start_Door_2_Rot", &DoorHandler::start_Door_2_Rot, engine::FIELD_RUNTIME)
        .Field("_collider", &DoorHandler::_collider, engine::FIELD_RUNTIME)
        .Field("isDoorOpened", &DoorHandler::isDoorOpened, engine::FIELD_RUNTIME)
        .Operation("OpenDoor", &DoorHandler::OpenDoor)
        .Operation("CloseDoor", &DoorHandler::CloseDoor);
}

void DoorHandler::OnFirstFrame() {
    isDoorOpened = false;
    _collider = GetGameObject().GetComponent<engine::Collider>();
    // Built once from closeDelay, so a later change of closeDelay does not alter the wait.
    wait = engine::WaitSeconds{closeDelay};
    if (engine::GameObject* leaf = door_1.Get()) {
        start_Door_1_Rot = leaf->GetTransform().LocalEulerAngles();
    }
    if (engine::GameObject* leaf = door_2.Get()) {
        start_Door_2_Rot = leaf->GetTransform().LocalEulerAngles();
    }
}

void DoorHandler::OpenDoor() {
    // The flag stays true through the closing swing as well, so a call during it neither turns the
    // leaves back nor restarts the wait.
    if (!isDoorOpened) {
        isDoorOpened = true;
        if (engine::Collider* collider = _collider.Get()) {
            collider->SetEnabled(false);
        }
        SwingLeaf(door_1, co_Door_1, door_1_Rot, false);
        SwingLeaf(door_2, co_Door_2, door_2_Rot, false);
        if (autoClose) {
            // The delay counts from the start of the opening, not from its end: with openTime 1
            // and closeDelay 0.5 the leaves turn back when about half open.
            CloseDoor();
        }
    }
    extra.Invoke();
}

void DoorHandler::CloseDoor() {
    StopSequence(closeHandle);
    closeHandle = StartSequence(CloseAfterDelay());
}

engine::Sequence DoorHandler::CloseAfterDelay() {
    co_await wait;
    SwingLeaf(door_1, co_Door_1, start_Door_1_Rot, true);
    SwingLeaf(door_2, co_Door_2, start_Door_2_Rot, true);
}

void DoorHandler::SwingLeaf(const engine::Ref<engine::GameObject>& leaf, engine::SequenceHandle& handle,
                            const engine::Vec3& to, bool closing) {
    engine::GameObject* object = leaf.Get();
    if (!object) {
        return;
    }
    StopSequence(handle);
    // A swing takes the full openTime however little is left to turn, so a leaf reversed halfway
    // goes back at half the speed.
    handle = StartSequence(AnimateLeaf(leaf, object->GetTransform().LocalEulerAngles(), to, closing));
}

engine::Sequence DoorHandler::AnimateLeaf(engine::Ref<engine::GameObject> leaf, engine::Vec3 from,
                                          engine::Vec3 to, bool closing) {
    float t = 0.0f;
    co_await engine::WaitNextFrame{};
    for (;;) {
        // Looked up again after each wait, because the leaf may be gone by then; the swing then
        // ends without finishing the close.
        engine::GameObject* object = leaf.Get();
        if (!object) {
            co_return;
        }
        // A zero or negative time swings at once rather than dividing by it.
        t += openTime > 0.0f ? static_cast<float>(GetWorld().GetTime().deltaTime) / openTime : 1.0f;
        if (t + PROGRESS_EPSILON >= 1.0f) {
            object->GetTransform().SetLocalEulerAngles(to);
            break;
        }
        // Blends from the fixed starting angles by the total progress, not from the last pose:
        // with openTime 2 and 0.5 s gone, t is 0.25.
        object->GetTransform().SetLocalEulerAngles(ExtentionMethods::LerpAngles(from, to, t));
        co_await engine::WaitNextFrame{};
    }
    // With two leaves, the first to finish clears the flag, so the second does not run
    // extraOnClose again.
    if (closing && isDoorOpened) {
        FinishClosing();
    }
    // After an opening swing the flag is still true, which keeps an open door active.
    if (canDisable && !isDoorOpened) {
        GetGameObject().SetActive(false);
    }
}

void DoorHandler::FinishClosing() {
    isDoorOpened = false;
    if (engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
    extraOnClose.Invoke();
}
