/*
 * Runs the game in a window, with the scene editor able to take the world's place in the frame.
 * Open builds the window, the drawing context, the sound and the run in that order. Frame then
 * handles events, opens or closes the editor, advances the editor or the world, draws the widgets,
 * takes a screenshot when due, swaps and waits. RunRealTime repeats Frame by the clock, and Finish
 * turns the screenshot's outcome into an exit code.
 */
#include "app/showroom/WindowedRun.h"

#include "app/editor/EditorWindow.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlAudioSink.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ImGuiSurface.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <ostream>
#include <sstream>
#include <thread>

std::unique_ptr<WindowedRun> WindowedRun::Open(engine::World& world, const WindowedOptions& options,
                                               std::ostream& err) {
    engine::WindowSettings settings;
    settings.fullscreen = options.fullscreen;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        err << "cannot open the game window: " << error << "\nrun with --headless to play without a window\n";
        return nullptr;
    }
    // Needs the window's context, so it follows the opening of the window and comes before
    // anything that draws.
    if (!world.System<engine::Renderer>().AttachContext(window->DrawableSize())) {
        err << "cannot draw in the game window (see the log)\n";
        return nullptr;
    }
    std::string soundError;
    // Sound is optional: without a device the reason is logged and the run goes on, unlike a
    // missing window or context.
    if (auto sound = engine::SdlAudioSink::Open(soundError)) {
        world.System<engine::AudioMixer>().SetSink(std::move(sound));
    } else {
        engine::Log().info("{}: the game plays without sound", soundError);
    }
    std::unique_ptr<WindowedRun> run(new WindowedRun(world, options, std::move(window)));
    // The run already owns the window here, so a failed editor destroys it and its destructor
    // detaches the renderer.
    if (!options.edit.empty() && !run->OpenEditor(options.edit, err)) {
        return nullptr;
    }
    return run;
}

WindowedRun::WindowedRun(engine::World& world, const WindowedOptions& options,
                         std::unique_ptr<engine::Window> window)
    : world_(world), options_(options), window_(std::move(window)),
      events_(std::make_unique<engine::EventPump>(*window_, world)),
      textEntry_(std::make_unique<engine::TextEntry>(world.System<engine::Input>().Keyboard())),
      widgets_(engine::ImGuiSurface::Create()), painter_(world) {
    // The filter holds this object's address, which stays good because the event pump belongs to
    // the run.
    events_->SetFilter([this](const SDL_Event& event) { return FilterEvent(event); });
    engine::DebugLines::DefineKeys(world_.System<engine::KeyMap>());
}

WindowedRun::~WindowedRun() {
    // The GPU objects go while their context still exists.
    editor_.reset();
    widgets_.reset();
    // Runs before the members are destroyed, so the window is still there when the renderer lets
    // go.
    world_.System<engine::Renderer>().DetachContext();
}

bool WindowedRun::FilterEvent(const SDL_Event& event) {
    if (options_.dev && !editor_ && event.type == SDL_KEYDOWN &&
        event.key.keysym.scancode == SDL_SCANCODE_F2) {
        // The key is noted here and acted on in Frame after polling, so the editor is not created
        // in the middle of handling an event.
        editorAsked_ = true;
        return true;
    }
    return editor_ && editor_->HandleEvent(event);
}

bool WindowedRun::OpenEditor(const std::string& relativePath, std::ostream& err) {
    std::string error;
    editor_ = editor::EditorWindow::Open(world_, *window_, relativePath, error);
    if (!editor_) {
        err << "cannot edit " << relativePath << ": " << error << "\n";
        return false;
    }
    // An editor opened over the running game can be closed to go back to it; one asked for by the
    // edit option cannot.
    editor_->SetCanClose(options_.edit.empty());
    return true;
}

void WindowedRun::CloseEditor() {
    editor::SceneEditor& edited = editor_->Editor();
    // The editor gives up its hold on the scene before the scene manager loads the edited document
    // in its place.
    edited.ReleaseScene();
    // Loaded while the editor is still open, so whoever hears of the load can ask it what it holds.
    world_.System<engine::SceneManager>().LoadNow(edited.Document().Name(), edited.Document().Root());
    // Must come last, as the edited scene and its document live inside the editor.
    editor_.reset();
}

editor::SceneEditor* WindowedRun::Editor() const {
    return editor_ ? &editor_->Editor() : nullptr;
}

void WindowedRun::Frame(double seconds) {
    events_->Poll();
    if (editorAsked_) {
        editorAsked_ = false;
        const std::string scene = world_.System<engine::SceneManager>().ActiveSceneName();
        std::ostringstream why;
        // The active scene's name becomes a path: Gameplay gives scenes/Gameplay.json. On failure
        // the reason is logged and the game plays on.
        if (!OpenEditor("scenes/" + scene + ".json", why)) {
            engine::Log().error("F2: {}", why.str());
        }
    } else if (editor_ && editor_->CloseRequested()) {
        CloseEditor();
    }
    // The world is not stepped directly while the editor is open; the editor is given the time
    // instead.
    if (editor_) {
        editor_->Advance(seconds);
    } else {
        world_.Step(seconds);
    }
    if (world_.System<engine::KeyMap>().Pressed(world_.System<engine::Input>(),
                                                engine::DebugLines::TOGGLE_ACTION)) {
        auto& lines = world_.System<engine::DebugLines>();
        lines.SetEnabled(!lines.Enabled());
    }
    // Comes after the step, so it sees the keyboard state that this frame left behind.
    textEntry_->Sync();
    DrawWidgets(seconds);
    elapsed_ += seconds;
    // The small allowance covers rounding: ten frames of 0.1 s add up to slightly less than 1.0
    // and would otherwise miss a screenshot due at 1 s. It is taken before the swap, because it
    // reads the back buffer that was just drawn.
    if (!options_.screenshot.empty() && !screenshotDone_ && elapsed_ + 1e-9 >= options_.screenshotAfter) {
        TakeScreenshot();
    }
    window_->Swap();
    Pace();
}

void WindowedRun::RunRealTime(double seconds) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double ran = 0.0;
    // Zero or less means no time limit, so the loop runs until the game asks to quit.
    while (!world_.GetApplication().QuitRequested() && (seconds <= 0.0 || ran < seconds)) {
        const auto now = Clock::now();
        // A long stall counts as MAX_FRAME_TIME at most, so the game does not leap ahead after it.
        // The limit adds up these capped times, so a timed run can last longer by the clock.
        const double frame = std::min(std::chrono::duration<double>(now - last).count(), MAX_FRAME_TIME);
        last = now;
        Frame(frame);
        ran += frame;
    }
}

int WindowedRun::Finish(std::ostream& err) const {
    if (options_.screenshot.empty()) {
        return 0;
    }
    // The game may quit, or a timed run end, before the screenshot is due; that counts as a
    // failure, since the file asked for was not written.
    if (!screenshotDone_) {
        err << "the run ended after " << elapsed_ << " s, before the screenshot due at "
            << options_.screenshotAfter << " s\n";
        return 1;
    }
    if (!screenshotError_.empty()) {
        err << "screenshot: " << screenshotError_ << "\n";
        return 1;
    }
    return 0;
}

void WindowedRun::DrawWidgets(double seconds) {
    const engine::Vec2 size = window_->DrawableSize();
    // Without widgets or an area of at least one pixel each way there is nothing to draw on, so
    // the whole pass is skipped, the editor's drawing included.
    if (!widgets_ || size.x < 1.0f || size.y < 1.0f) {
        return;
    }
    widgets_->BeginFrame(size, seconds);
    if (!editor_ || editor_->ShowsGameInterface()) {
        painter_.Paint(size, *widgets_);
    }
    // Drawn after the game's interface, so the lines lie over it; the editor follows once this
    // surface's frame has ended.
    world_.System<engine::DebugLines>().Draw(*widgets_, size);
    widgets_->EndFrame();
    if (editor_) {
        editor_->Draw(size, seconds);
    }
}

void WindowedRun::TakeScreenshot() {
    // Set before the attempt, so a failed one is not repeated in the next frame. Finish reports
    // the error that WritePng leaves.
    screenshotDone_ = true;
    const engine::Vec2 size = window_->DrawableSize();
    const auto shot = engine::Screenshot::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    if (shot.WritePng(options_.screenshot, screenshotError_)) {
        engine::Log().info("screenshot of {}x{} written to {}", shot.width, shot.height, options_.screenshot);
    }
    // The screenshot ends the run, whether or not the file was written.
    world_.GetApplication().Quit();
}

void WindowedRun::Pace() {
    const int target = world_.GetApplication().TargetFrameRate();
    // The game's own target comes first. Without one, vsync does the waiting, shown by a rate of
    // 0, and a window without vsync gets the fallback rate.
    const int rate = target > 0 ? target : (window_->HasVsync() ? 0 : FALLBACK_FRAME_RATE);
    const auto now = std::chrono::steady_clock::now();
    if (rate <= 0) {
        // Kept up to date while there is no rate, so that a target set later counts from now and
        // not from an old time.
        nextFrame_ = now;
        return;
    }
    // Counts from the last due time instead of from now, so small oversleeps do not add up. At 50
    // frames a second, a frame due at 100 ms is followed by one due at 120 ms, even if the work
    // ended at 112 ms.
    nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    if (nextFrame_ > now) {
        std::this_thread::sleep_until(nextFrame_);
    } else {
        // Running late: start counting again from here instead of racing to catch up.
        nextFrame_ = now;
    }
}
