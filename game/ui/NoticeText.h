#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// Shows a notice saying `text` in its "Message" label instead of the designer's fixed words, for notices
// whose reason carries numbers (an offer, a customer who left, a theft).
void ShowNoticeSaying(const engine::Ref<engine::GameObject>& notice, const std::string& text);

// The notice of a customer who left without an offer, under the interface's object.
inline constexpr std::string_view CUSTOMER_LEFT_NOTICE = "Notices/CustomerLeft";
// The same for a notice found by its path under the interface's object (nothing without an interface).
void ShowNoticeSaying(std::string_view pathUnderInterface, const std::string& text);
