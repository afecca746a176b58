#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

spdlog::logger& Log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("showroom");
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        l->set_level(spdlog::level::debug);
        if (const char* level = std::getenv("SHOWROOM_LOG")) {
            l->set_level(spdlog::level::from_str(level));
        }
        return l;
    }();
    return *logger;
}

namespace {
constexpr size_t CAPTURE_LINES = 4096;
}

LogCapture::LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(CAPTURE_LINES)) {
    sink_->set_pattern("[%l] %v");
    Log().sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = Log().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const {
    auto lines = std::static_pointer_cast<spdlog::sinks::ringbuffer_sink_mt>(sink_)->last_formatted();
    for (auto& line : lines) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
    }
    return lines;
}

bool LogCapture::Contains(const std::string& fragment) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    // The ring buffer has no clear; replace it with a fresh one in place.
    auto& sinks = Log().sinks();
    auto fresh = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(CAPTURE_LINES);
    fresh->set_pattern("[%l] %v");
    std::replace(sinks.begin(), sinks.end(), sink_, std::shared_ptr<spdlog::sinks::sink>(fresh));
    sink_ = fresh;
}

} // namespace engine
