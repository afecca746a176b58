#pragma once

namespace engine {

class OnScreenKeyboard;

// Keeps SDL's text entry (a phone's keyboard, a desktop's input method) open exactly while the game's
// keyboard request is, so keys pressed for walking never turn into typed text. Typed text then reaches
// the request through Input, as every other event does.
class TextEntry {
public:
    // Starts closed, whatever SDL had.
    explicit TextEntry(const OnScreenKeyboard& keyboard);

    // Once a frame, after the World has stepped (a field opens its request in the step).
    void Sync();
    bool IsOpen() const { return open_; }

private:
    const OnScreenKeyboard& keyboard_;
    bool open_ = false;
};

} // namespace engine
