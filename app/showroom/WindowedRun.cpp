#include "app/showroom/WindowedRun.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlAudioSink.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ImGuiSurface.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <ostream>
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
    if (!world.System<engine::Renderer>().AttachContext(window->DrawableSize())) {
        err << "cannot draw in the game window (see the log)\n";
        return nullptr;
    }
    std::string soundError;
    if (auto sound = engine::SdlAudioSink::Open(soundError)) {
        world.System<engine::AudioMixer>().SetSink(std::move(sound));
    } else {
        engine::Log().info("{}: the game plays without sound", soundError);
    }
    return std::unique_ptr<WindowedRun>(new WindowedRun(world, options, std::move(window)));
}

WindowedRun::WindowedRun(engine::World& world, const WindowedOptions& options,
                         std::unique_ptr<engine::Window> window)
    : world_(world), options_(options), window_(std::move(window)),
      events_(std::make_unique<engine::EventPump>(*window_, world)),
      textEntry_(std::make_unique<engine::TextEntry>(world.System<engine::Input>().Keyboard())),
      widgets_(engine::ImGuiSurface::Create()), painter_(world) {}

WindowedRun::~WindowedRun() {
    // The GPU objects go while their context still exists.
    widgets_.reset();
    world_.System<engine::Renderer>().DetachContext();
}

void WindowedRun::Frame(double seconds) {
    events_->Poll();
    world_.Step(seconds);
    if (world_.System<engine::Input>().GetKeyDown(engine::KeyCode::F3)) {
        auto& lines = world_.System<engine::DebugLines>();
        lines.SetEnabled(!lines.Enabled());
    }
    textEntry_->Sync();
    DrawWidgets(seconds);
    elapsed_ += seconds;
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
    while (!world_.GetApplication().QuitRequested() && (seconds <= 0.0 || ran < seconds)) {
        const auto now = Clock::now();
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
    if (!widgets_ || size.x < 1.0f || size.y < 1.0f) {
        return;
    }
    widgets_->BeginFrame(size, seconds);
    painter_.Paint(size, *widgets_);
    world_.System<engine::DebugLines>().Draw(*widgets_, size);
    widgets_->EndFrame();
}

void WindowedRun::TakeScreenshot() {
    screenshotDone_ = true;
    const engine::Vec2 size = window_->DrawableSize();
    const auto shot = engine::Screenshot::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    if (shot.WritePng(options_.screenshot, screenshotError_)) {
        engine::Log().info("screenshot of {}x{} written to {}", shot.width, shot.height, options_.screenshot);
    }
    world_.GetApplication().Quit();
}

void WindowedRun::Pace() {
    const int target = world_.GetApplication().TargetFrameRate();
    const int rate = target > 0 ? target : (window_->HasVsync() ? 0 : FALLBACK_FRAME_RATE);
    const auto now = std::chrono::steady_clock::now();
    if (rate <= 0) {
        nextFrame_ = now;
        return;
    }
    nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    if (nextFrame_ > now) {
        std::this_thread::sleep_until(nextFrame_);
    } else {
        // Running late: start counting again from here instead of racing to catch up.
        nextFrame_ = now;
    }
}
