#pragma once

#include <string>
#include <string_view>

namespace engine {

// The kinds of on-screen keyboard a phone offers; the platform shows the closest it has.
enum class KeyboardKind { Default, NumberPad, DecimalPad, PhonePad, EmailAddress, Url, Search };

enum class KeyboardStatus {
    // Never opened.
    Hidden,
    Visible,
    // The player confirmed the text.
    Done,
    // The player backed out; the requester keeps what it had before.
    Canceled,
    // The requester closed it (its field went away) or a newer request took it over.
    LostFocus,
};

// The request for text entry that a phone answers with its keyboard. Game code opens it; the platform edits
// it: the desktop layer with the physical keyboard, tests and scripts through Input's injected text and keys.
// Each opening is a new request with its own number, so a requester can tell its request from a newer one.
class OnScreenKeyboard {
public:
    // The initial text starts selected, as on a phone: the first thing typed replaces it, a backspace clears
    // it, and only then do typing and backspace work at the end of the text. Returns the request's number.
    int Open(std::string initialText, KeyboardKind kind);
    // The requester gives up its request; a newer request is left alone.
    void Close(int request);

    bool Active() const { return status_ == KeyboardStatus::Visible; }
    KeyboardStatus Status() const { return status_; }
    // The number of the latest request, 0 before the first.
    int Request() const { return request_; }
    KeyboardKind Kind() const { return kind_; }
    const std::string& Text() const { return text_; }
    // The requester writes back the text it accepted (a character limit, digits only), so that both agree.
    void SetText(std::string text);

    // Editing while visible; ignored otherwise. Typed text should be cleaned first (see Utf8.h).
    void Type(std::string_view text);
    void Backspace();
    void Submit();
    void Cancel();

private:
    void Finish(KeyboardStatus status);

    std::string text_;
    KeyboardKind kind_ = KeyboardKind::Default;
    KeyboardStatus status_ = KeyboardStatus::Hidden;
    int request_ = 0;
    bool selected_ = false;
};

} // namespace engine
