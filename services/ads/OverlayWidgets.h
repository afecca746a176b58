#pragma once

#include <functional>
#include <string>

namespace engine {
class Transform;
}

// What the overlays made from templates (ads, the network badge, the store's dialog) do to their parts,
// found by a relative path of names below their root. A part that is missing is skipped: a designer may
// leave one out.
namespace overlay {

void SetText(engine::Transform& root, const std::string& path, const std::string& text);
void Show(engine::Transform& root, const std::string& path, bool shown);
// Runs the action when the part's button is pressed.
void OnPress(engine::Transform& root, const std::string& path, std::function<void()> action);

} // namespace overlay
