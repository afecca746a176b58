/*
 * Draws move handles or turn rings over the selected object, lets the mouse drag them, and selects
 * another object when a click misses them. Draw runs the whole interaction: it reads the mode
 * keys, asks HotAxis which handle is under the mouse, starts or continues a drag, and paints the
 * handles last. During a drag the transform in the World is changed directly as a preview, while
 * the document changes once, on release, through SetPlacement handed to later.
 */
#include "app/editor/ViewGizmo.h"

#include "app/editor/EditorCamera.h"
#include "app/editor/SceneEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <SDL.h>
#include <array>
#include <cmath>
#include <imgui.h>

namespace editor {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
// Handle length grows with the camera's distance, so handles keep about the same size on the
// screen: at distance 10 they are 1.8 units long.
constexpr float HANDLE_SHARE_OF_DISTANCE = 0.18f;
constexpr float GRAB_PIXELS = 8.0f;
constexpr float PICK_PIXELS = 40.0f;
constexpr int RING_POINTS = 48;
const std::array<Vec3, 3> AXES = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
const std::array<ImU32, 3> COLOURS = {IM_COL32(235, 70, 70, 255), IM_COL32(90, 210, 90, 255),
                                      IM_COL32(80, 140, 255, 255)};
const ImU32 HOT = IM_COL32(255, 230, 80, 255);

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between a and b; a segment of no length gives t = 0, the
    // distance to a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Two directions across the axis, so the ring about it is center + r (cos t u + sin t v).
void Across(const Vec3& axis, Vec3& u, Vec3& v) {
    // An axis close to Y would make the cross product vanish, so X is used there. For the X axis
    // this gives u = Z and v = -Y.
    u = std::fabs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    v = glm::cross(axis, u);
}

ImVec2 Im(Vec2 v) {
    return ImVec2(v.x, v.y);
}

std::vector<Vec2> Ring(const EditorCamera& camera, const Vec3& center, const Vec3& axis, float radius,
                       Vec2 screen) {
    Vec3 u;
    Vec3 v;
    Across(axis, u, v);
    std::vector<Vec2> points;
    // The last index repeats the first point, which closes the ring when its points are joined in
    // order.
    for (int i = 0; i <= RING_POINTS; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / RING_POINTS;
        if (auto p = camera.ToScreen(center + radius * (std::cos(t) * u + std::sin(t) * v), screen)) {
            points.push_back(*p);
        }
    }
    return points;
}
} // namespace

int ViewGizmo::HotAxis(const EditorCamera& camera, const Vec3& center, float length, Vec2 screen,
                       Vec2 mouse) const {
    const auto c = camera.ToScreen(center, screen);
    if (!c) {
        return -1;
    }
    int best = -1;
    // Starting at the grab limit means a handle 8 pixels away or more is never hot; among equals
    // the earlier axis wins.
    float bestDistance = GRAB_PIXELS;
    for (int axis = 0; axis < 3; ++axis) {
        float d = 1e9f;
        if (mode_ == Mode::Translate) {
            if (auto end = camera.ToScreen(center + AXES[axis] * length, screen)) {
                d = DistanceToSegment(mouse, *c, *end);
            }
        } else {
            const std::vector<Vec2> ring = Ring(camera, center, AXES[axis], length, screen);
            for (size_t i = 1; i < ring.size(); ++i) {
                d = std::min(d, DistanceToSegment(mouse, ring[i - 1], ring[i]));
            }
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = axis;
        }
    }
    return best;
}

void ViewGizmo::PickAt(SceneEditor& editor, const EditorCamera& camera, Vec2 screen, Vec2 mouse) {
    GameObject* best = nullptr;
    float bestScore = PICK_PIXELS;
    // Picking measures to each object's projected position, not to its mesh. When none lies within
    // PICK_PIXELS, best stays null and the selection is cleared.
    editor.GetWorld().ForEachObject([&](GameObject& o) {
        if (!o.ActiveInScene() || !o.GetComponent<engine::MeshRenderer>() || !editor.Binding().AddressOf(o)) {
            return;
        }
        if (auto p = camera.ToScreen(o.GetTransform().Position(), screen)) {
            const float score = glm::length(*p - mouse);
            if (score < bestScore) {
                bestScore = score;
                best = &o;
            }
        }
    });
    editor.Select(best);
}

void ViewGizmo::Draw(SceneEditor& editor, const EditorCamera& camera, Vec2 screen, const Later& later) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.WantTextInput && !io.WantCaptureKeyboard && !ImGui::IsMouseDown(ImGuiMouseButton_Right)) {
        if (ImGui::IsKeyPressed(SDL_SCANCODE_W, false)) {
            mode_ = Mode::Translate;
        } else if (ImGui::IsKeyPressed(SDL_SCANCODE_E, false)) {
            mode_ = Mode::Rotate;
        }
    }
    GameObject* object = editor.Selected();
    const Vec2 mouse(io.MousePos.x, io.MousePos.y);
    const bool editable = object && editor.WhyNotEditable(*object).empty();
    // With nothing editable selected there are no handles, but a click can still pick.
    if (!editable) {
        dragAxis_ = -1;
        if (!io.WantCaptureMouse && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            PickAt(editor, camera, screen, mouse);
        }
        return;
    }
    engine::Transform& t = object->GetTransform();
    // The centre stays at the start position during a drag, so the mouse is measured against a
    // handle that does not move with the object.
    const Vec3 center = dragAxis_ >= 0 ? startPosition_ : t.Position();
    const float length = HANDLE_SHARE_OF_DISTANCE * glm::length(center - camera.Position());
    const auto c = camera.ToScreen(center, screen);
    if (!c) {
        return;
    }
    // A drag keeps its axis even when the mouse strays from the handle or over a window.
    const int hot = dragAxis_ >= 0
                        ? dragAxis_
                        : (io.WantCaptureMouse ? -1 : HotAxis(camera, center, length, screen, mouse));

    if (dragAxis_ < 0 && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !io.WantCaptureMouse) {
        if (hot >= 0) {
            dragAxis_ = hot;
            dragged_ = object;
            dragStart_ = mouse;
            startPosition_ = t.Position();
            startRotation_ = t.Rotation();
        } else {
            PickAt(editor, camera, screen, mouse);
            return;
        }
    }
    if (dragAxis_ >= 0 && dragged_ == object) {
        const Vec3 axis = AXES[dragAxis_];
        if (mode_ == Mode::Translate) {
            if (auto end = camera.ToScreen(startPosition_ + axis * length, screen)) {
                const Vec2 along = *end - *c;
                const float len2 = glm::dot(along, along);
                // Projects the mouse's path onto the handle as drawn: a handle along (100, 0) and
                // a move of (50, 30) give 5000 / 10000 = 0.5, half the handle's length. A handle
                // pointing nearly at the camera is too short to divide by, so it gives no
                // movement.
                const float share = len2 > 1.0f ? glm::dot(mouse - dragStart_, along) / len2 : 0.0f;
                // Worked out from the start position each time, so rounding does not build up over
                // the drag.
                t.SetPosition(startPosition_ + axis * share * length);
            }
        } else {
            // The turn on the screen about the handle's centre, signed as the ring runs on the screen.
            const Vec2 a = dragStart_ - *c;
            const Vec2 b = mouse - *c;
            // Cross and dot product give the signed angle from a to b, within 180 degrees either
            // way: a = (10, 0) and b = (0, 10) give 90.
            float degrees = glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)));
            Vec3 u;
            Vec3 v;
            Across(axis, u, v);
            const auto p0 = camera.ToScreen(center + u * length, screen);
            // A point about 8 degrees further along the ring than p0; the two show which way the
            // ring runs on the screen, which flips when it is seen from the other side.
            const auto p1 = camera.ToScreen(center + (0.99f * u + 0.14f * v) * length, screen);
            if (p0 && p1) {
                const Vec2 r0 = *p0 - *c;
                const Vec2 r1 = *p1 - *c;
                degrees *= (r0.x * r1.y - r0.y * r1.x) >= 0.0f ? 1.0f : -1.0f;
            }
            // Multiplying on the left turns the object about the world axis, on top of its
            // starting rotation.
            t.SetRotation(engine::AngleAxis(degrees, axis) * startRotation_);
        }
        if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
            dragAxis_ = -1;
            dragged_ = nullptr;
            const Vec3 position = t.LocalPosition();
            const Vec3 euler = engine::ToEuler(t.LocalRotation());
            const Vec3 scale = t.LocalScale();
            // The local values are copied now, and the edit waits for later because it builds the
            // World again, which would leave object and t stale here.
            later([&editor, object, position, euler, scale] {
                editor.SetPlacement(*object, position, euler, scale);
            });
        }
    }

    // The background list is drawn behind the ImGui windows, so panels cover the handles.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (int axis = 0; axis < 3; ++axis) {
        const ImU32 colour = axis == hot ? HOT : COLOURS[axis];
        if (mode_ == Mode::Translate) {
            if (auto end = camera.ToScreen(center + AXES[axis] * length, screen)) {
                draw->AddLine(Im(*c), Im(*end), colour, axis == hot ? 5.0f : 3.0f);
                draw->AddCircleFilled(Im(*end), 6.0f, colour);
            }
        } else {
            const std::vector<Vec2> ring = Ring(camera, center, AXES[axis], length, screen);
            for (size_t i = 1; i < ring.size(); ++i) {
                draw->AddLine(Im(ring[i - 1]), Im(ring[i]), colour, axis == hot ? 4.0f : 2.5f);
            }
        }
    }
    draw->AddCircleFilled(Im(*c), 4.0f, IM_COL32(255, 255, 255, 230));
}

} // namespace editor
