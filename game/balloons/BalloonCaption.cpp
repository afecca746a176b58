/*
 * Fills the value into a label's text in the player's language, starting from the helper's pattern
 * on each call, so the slot is still there the next time.
 */
#include "game/balloons/BalloonCaption.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendStrings.h"
#include "game/frontend/LanguageHelper.h"

namespace {

constexpr const char* SLOT = "{}";

} // namespace

void ShowCaption(const engine::Ref<engine::Text>& label, const std::string& value) {
    engine::Text* text = label.Get();
    if (!text) {
        return;
    }
    // Without a helper the pattern stays the bare slot, so the label shows just the value.
    std::string pattern = SLOT;
    if (const auto* helper = text->GetGameObject().GetComponent<LanguageHelper>()) {
        const std::string* chosen =
            helper->TextFor(engine::Preferences::Current().GetString(FrontendStrings::PP_LANGUAGE));
        pattern = chosen && !chosen->empty() ? *chosen : helper->English;
    }
    const size_t slot = pattern.find(SLOT);
    // Only the first slot is filled; a text without one is shown as it is.
    if (slot != std::string::npos) {
        pattern.replace(slot, std::string(SLOT).size(), value);
    }
    text->text = std::move(pattern);
}
