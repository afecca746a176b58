/*
 * Gives a script the lines press, type, key and push, and leaves the walking lines to
 * AddWalkScriptCommands. A handler checks its words, acts on a widget, the injected input or the
 * push service, and then steps frames through the driver, so the game has reacted before the next
 * script line runs. A failure comes back as false with the reason in error. The registered lambdas
 * hold the driver and the world by reference, so both must outlive the commands.
 */
#include "app/showroom/ScriptCommands.h"

#include "app/showroom/ScriptTargets.h"
#include "app/showroom/WalkScriptCommands.h"
#include "engine/core/World.h"
#include "engine/data/RefContext.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/script/ScriptDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "services/push/PushMessaging.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Uses the driver's own script line, so a frame stepped here runs just as one the script asks for.
bool StepFrame(engine::ScriptDriver& driver, std::string& error) {
    return driver.RunLine("frames 1", error);
}

bool Press(engine::ScriptDriver& driver, engine::World& world, const Words& words, std::string& error) {
    if (words.size() != 1) {
        error = "usage: press TARGET";
        return false;
    }
    engine::GameObject* object = ResolveObjectTarget(driver, world, words[0], error);
    if (!object) {
        return false;
    }
    auto* widget = object->GetComponent<engine::Selectable>();
    // A Slider is found as a Selectable too, so it has to be ruled out by its own type.
    if (!widget || dynamic_cast<engine::Slider*>(widget)) {
        error = "'" + object->Path() + "' has no button, toggle or input field to press";
        return false;
    }
    // A player can press only what is drawn: a hidden group's buttons stay out of reach.
    if (widget->IsActiveAndEnabled() && !engine::CanvasGroup::Visible(*object)) {
        error = "'" + object->Path() + "' cannot be pressed: it is hidden";
        return false;
    }
    // An inactive widget skips the visibility test above, so that when it is refused here the
    // message says "not active" instead of "hidden".
    if (!widget->Press()) {
        error = "'" + object->Path() + "' cannot be pressed: it is " +
                (widget->IsActiveAndEnabled() ? "not interactable" : "not active");
        return false;
    }
    return StepFrame(driver, error);
}

bool Type(engine::ScriptDriver& driver, engine::World& world, const std::string& rest, std::string& error) {
    if (rest.empty()) {
        error = "usage: type TEXT";
        return false;
    }
    // A JSON string loses its quotes and escapes. Any other value, such as 250, is typed from the
    // raw line, so it keeps the form it was written in.
    const engine::Json quoted = engine::ScriptDriver::ParseValue(rest);
    const std::string text = quoted.is_string() ? quoted.get<std::string>() : rest;
    const engine::Ui* ui = world.FindSystem<engine::Ui>();
    engine::GameObject* selected = ui ? ui->Selected() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    if (!field) {
        error = "no input field has been pressed to type into";
        return false;
    }
    // A field whose last edit ended is opened again, as a player taps it before typing.
    if (!field->IsEditing() && !field->Press()) {
        error = "'" + selected->Path() + "' takes no typing now";
        return false;
    }
    auto& input = world.System<engine::Input>();
    // The text gets a frame of its own, so it is handed over before the confirming key goes down.
    input.InjectText(text);
    if (!StepFrame(driver, error)) {
        return false;
    }
    input.InjectKeyDown(engine::KeyCode::Return);
    if (!StepFrame(driver, error)) {
        return false;
    }
    // Released in a further frame, so Return is not still held when the next script line starts.
    input.InjectKeyUp(engine::KeyCode::Return);
    return StepFrame(driver, error);
}

bool Key(engine::ScriptDriver& driver, engine::World& world, const Words& words, std::string& error) {
    if (words.size() != 1) {
        error = "usage: key NAME";
        return false;
    }
    const std::optional<engine::KeyCode> key = engine::KeyFromName(words[0]);
    if (!key) {
        error = "no key named '" + words[0] + "'";
        return false;
    }
    auto& input = world.System<engine::Input>();
    // Down and up fall in different frames; sent together, they would leave no frame in which the
    // key is held.
    input.InjectKeyDown(*key);
    if (!StepFrame(driver, error)) {
        return false;
    }
    input.InjectKeyUp(*key);
    return StepFrame(driver, error);
}

// A push message as the service would deliver it: "push FROM TEXT".
bool Push(engine::ScriptDriver& driver, const Words& words, std::string& error) {
    if (words.empty()) {
        error = "usage: push FROM [TEXT]";
        return false;
    }
    std::string body;
    for (size_t i = 1; i < words.size(); ++i) {
        // The separator goes before each word but the first of the text: the words Anna, see, you
        // give the sender Anna and the body "see you". A sender alone sends an empty body.
        body += (i > 1 ? " " : "") + words[i];
    }
    PushMessaging::Instance().InjectMessage({words[0], {{"body", body}}});
    return StepFrame(driver, error);
}

} // namespace

void AddScriptCommands(engine::ScriptDriver& driver, engine::World& world) {
    driver.AddCommand("press", [&driver, &world](const Words& words, const std::string&, std::string& error) {
        return Press(driver, world, words, error);
    });
    // Takes the rest of the line instead of the split words, so the spacing inside the text is
    // kept.
    driver.AddCommand("type", [&driver, &world](const Words&, const std::string& rest, std::string& error) {
        return Type(driver, world, rest, error);
    });
    driver.AddCommand("key", [&driver, &world](const Words& words, const std::string&, std::string& error) {
        return Key(driver, world, words, error);
    });
    driver.AddCommand("push", [&driver](const Words& words, const std::string&, std::string& error) {
        return Push(driver, words, error);
    });
    AddWalkScriptCommands(driver, world);
}
