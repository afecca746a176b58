#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/Utf8.h"

namespace engine {

void InputField::Reflect() {
    Reflection::Instance()
        .Register<InputField>("InputField")
        .Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("contentType", &InputField::contentType_)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("SetText", &InputField::SetText);
}

std::string InputField::Accept(const std::string& text) const {
    std::string clean = CleanText(text);
    if (contentType_ == ContentType::IntegerNumber) {
        std::string digits;
        for (char c : clean) {
            if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) {
                digits += c;
            }
        }
        clean = std::move(digits);
    }
    return characterLimit_ > 0 ? FirstCodePoints(clean, static_cast<size_t>(characterLimit_)) : clean;
}

void InputField::SetText(std::string text) {
    std::string accepted = Accept(text);
    if (accepted == text_) {
        return;
    }
    text_ = std::move(accepted);
    onValueChanged.Invoke();
    valueChanged_.Notify(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    SetText(text_);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    SetText(text_);
}

KeyboardKind InputField::Keyboard() const {
    return contentType_ == ContentType::IntegerNumber ? KeyboardKind::NumberPad : KeyboardKind::Default;
}

bool InputField::Press() {
    if (!Selectable::Press()) {
        return false;
    }
    OnScreenKeyboard& keyboard = GetWorld().System<Input>().Keyboard();
    if (IsEditing() && keyboard.Request() == request_ && keyboard.Active()) {
        return true;
    }
    textBeforeEdit_ = text_;
    request_ = keyboard.Open(text_, Keyboard());
    return true;
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    if (characterLimit_ < 0) {
        Log().warn("'{}': character limit {} is negative; no limit instead", GetGameObject().Path(),
                   characterLimit_);
        characterLimit_ = 0;
    }
    if (const std::string accepted = Accept(text_); accepted != text_) {
        Log().warn("'{}': text '{}' does not fit the field; it becomes '{}'", GetGameObject().Path(), text_,
                   accepted);
        text_ = accepted;
    }
}

void InputField::OnFrame() {
    if (!IsEditing()) {
        return;
    }
    OnScreenKeyboard& keyboard = GetWorld().System<Input>().Keyboard();
    if (keyboard.Request() != request_) {
        // A newer request took the keyboard: the player moved to another field.
        EndEdit();
        return;
    }
    const std::string accepted = Accept(keyboard.Text());
    if (accepted != keyboard.Text()) {
        keyboard.SetText(accepted);
    }
    if (keyboard.Status() == KeyboardStatus::Canceled) {
        SetText(textBeforeEdit_);
    } else {
        SetText(accepted);
    }
    if (!keyboard.Active()) {
        EndEdit();
    }
}

void InputField::OnDeactivate() {
    if (IsEditing()) {
        // Silently: a hidden panel (or a scene being cleared) may be taking the listeners away with it.
        GetWorld().System<Input>().Keyboard().Close(request_);
        request_ = 0;
    }
}

void InputField::EndEdit() {
    request_ = 0;
    onEndEdit.Invoke();
    endEdit_.Notify(text_);
}

} // namespace engine
