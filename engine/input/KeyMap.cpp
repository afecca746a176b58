/*
 * Keeps the key bound to each named action and saves changed bindings as text in the preference
 * store. The constructor loads that text before any action exists, so its bindings go to waiting_,
 * and Define picks each up when its action appears. Rebind and Define share Assign, which refuses
 * a key in use, but only Rebind and ResetDefaults write to the store.
 */
#include "engine/input/KeyMap.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>

namespace engine {

KeyMap::KeyMap(World& world) : world_(world) {
    FromText(world_.System<Preferences>().Store().GetString(PREF_KEY));
}

void KeyMap::Store() {
    world_.System<Preferences>().Store().SetString(PREF_KEY, ToText());
}

void KeyMap::Define(std::string name, std::string label, KeyCode defaultKey) {
    // The first definition wins, so a repeated one cannot undo a player's binding.
    if (Find(name)) {
        return;
    }
    actions_.push_back(Action{name, std::move(label), defaultKey, defaultKey});
    auto waiting =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& w) { return w.first == name; });
    if (waiting != waiting_.end()) {
        // The key is copied out first because erase invalidates the iterator.
        const KeyCode key = waiting->second;
        waiting_.erase(waiting);
        // On refusal the action keeps its default key, and the binding is no longer waiting.
        if (auto refused = Assign(name, key)) {
            Log().warn("key binding {}={} skipped: {}", name, KeyName(key), *refused);
        }
    }
}

// The pointer leads into actions_ and may dangle once Define adds another action.
const KeyMap::Action* KeyMap::Find(std::string_view name) const {
    auto found =
        std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) { return a.name == name; });
    return found == actions_.end() ? nullptr : &*found;
}

KeyMap::Action* KeyMap::FindMutable(std::string_view name) {
    return const_cast<Action*>(Find(name));
}

std::optional<KeyCode> KeyMap::KeyOf(std::string_view name) const {
    const Action* action = Find(name);
    return action ? std::optional<KeyCode>(action->key) : std::nullopt;
}

bool KeyMap::Pressed(const Input& input, std::string_view name) const {
    const Action* action = Find(name);
    return action && !capturing_ && input.GetKeyDown(action->key);
}

bool KeyMap::Held(const Input& input, std::string_view name) const {
    const Action* action = Find(name);
    return action && !capturing_ && input.GetKey(action->key);
}

float KeyMap::Axis(const Input& input, std::string_view positive, std::string_view negative) const {
    // An undefined action counts as not held, and while a key is being captured the result is 0.
    return (Held(input, positive) ? 1.0f : 0.0f) - (Held(input, negative) ? 1.0f : 0.0f);
}

std::string KeyMap::DisplayName(KeyCode key) {
    constexpr std::string_view DIGIT = "Digit";
    const std::string_view name = KeyName(key);
    return std::string(name.starts_with(DIGIT) ? name.substr(DIGIT.size()) : name);
}

std::optional<std::string> KeyMap::Rebind(std::string_view name, KeyCode key) {
    auto refused = Assign(name, key);
    if (!refused) {
        Store();
    }
    return refused;
}

std::optional<std::string> KeyMap::Assign(std::string_view name, KeyCode key) {
    Action* action = FindMutable(name);
    if (!action) {
        return "There is no action called " + std::string(name) + ".";
    }
    for (const Action& other : actions_) {
        // The action itself is passed over, so binding it again to its current key succeeds.
        if (&other != action && other.key == key) {
            return DisplayName(key) + " is already used for \"" + other.label + "\".";
        }
    }
    action->key = key;
    return std::nullopt;
}

void KeyMap::ResetDefaults() {
    for (Action& action : actions_) {
        action.key = action.defaultKey;
    }
    // Waiting bindings go too, otherwise they would replace the defaults of actions defined later.
    // The stored text ends up empty.
    waiting_.clear();
    Store();
}

// With Jump moved from Space to J and Fire=F still waiting, the result is "Jump=J;Fire=F". An
// action name must not contain ';' or '=', since FromText splits on them.
std::string KeyMap::ToText() const {
    std::string text;
    for (const Action& action : actions_) {
        if (action.key != action.defaultKey) {
            text += (text.empty() ? "" : ";") + action.name + "=" + std::string(KeyName(action.key));
        }
    }
    // Bindings of actions this scene does not define are kept for the scenes that do.
    for (const auto& [name, key] : waiting_) {
        text += (text.empty() ? "" : ";") + name + "=" + std::string(KeyName(key));
    }
    return text;
}

void KeyMap::FromText(std::string_view text) {
    while (!text.empty()) {
        // Without a further ';' find returns npos, and min turns that into the rest of the text.
        // For "Jump=J;Fire=F" the first item ends at 6 and 7 characters are removed; the last item
        // also ends at 6, and the clamp below removes just those 6.
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view item = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t equals = item.find('=');
        const std::optional<KeyCode> key =
            equals == std::string_view::npos ? std::nullopt : KeyFromName(item.substr(equals + 1));
        if (!key) {
            Log().warn("key binding '{}' skipped: it names no key", item);
            continue;
        }
        const std::string name(item.substr(0, equals));
        if (!Find(name)) {
            // A later item for the same waiting name replaces the earlier one, so each name waits
            // at most once.
            std::erase_if(waiting_, [&](const auto& w) { return w.first == name; });
            waiting_.emplace_back(name, *key);
        } else if (auto refused = Assign(name, *key)) {
            Log().warn("key binding '{}' skipped: {}", item, *refused);
        }
    }
}

} // namespace engine
