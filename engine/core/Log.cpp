/*
 * Sends log lines through one logger, made on first use, to a list of sinks: the terminal, an
 * optional file and a ring buffer for each live capture. The file and the captures join and leave
 * that shared list while the program runs, so code that writes a line needs no knowledge of where
 * it ends up.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

namespace {
constexpr auto LINE_PATTERN = "[%H:%M:%S.%e] [%l] %v";
std::shared_ptr<spdlog::sinks::sink>& FileSink() {
    static std::shared_ptr<spdlog::sinks::sink> sink;
    return sink;
}
} // namespace

spdlog::logger& Log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("showroom");
        l->set_pattern(LINE_PATTERN);
        // The logger passes everything; each sink decides what it keeps.
        l->set_level(spdlog::level::debug);
        // A crash must not take the last lines with it.
        l->flush_on(spdlog::level::info);
        auto terminal = spdlog::level::warn;
        if (const char* level = std::getenv("SHOWROOM_LOG")) {
            terminal = spdlog::level::from_str(level);
        }
        // The terminal sink is the only one so far, so front is that one.
        l->sinks().front()->set_level(terminal);
        return l;
    }();
    return *logger;
}

bool LogToFile(const std::filesystem::path& file) {
    auto& sinks = Log().sinks();
    if (auto& old = FileSink()) {
        sinks.erase(std::remove(sinks.begin(), sinks.end(), old), sinks.end());
        // Lets go of the old file before the rename below, since both calls may name the same
        // path.
        old.reset();
    }
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        auto previous = file;
        previous += ".1";
        // A failed rename is not reported; the sink below truncates the file either way.
        std::filesystem::rename(file, previous, ignored);
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
        sink->set_pattern(LINE_PATTERN);
        sink->set_level(spdlog::level::debug);
        sinks.push_back(sink);
        // Remembered so that a later call can find and remove exactly this sink.
        FileSink() = sink;
    } catch (const spdlog::spdlog_ex& e) {
        Log().warn("the log file {} cannot be written ({}); the log goes to the terminal only", file.string(),
                   e.what());
        return false;
    }
    return true;
}

namespace {
// Once a capture holds this many lines, each new one pushes out the oldest.
constexpr size_t CAPTURE_LINES = 4096;
} // namespace

LogCapture::LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(CAPTURE_LINES)) {
    sink_->set_pattern("[%l] %v");
    Log().sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = Log().sinks();
    // Sinks are matched by pointer, so other captures alive at the same time stay.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const {
    // The cast holds because the constructor and Clear store nothing but ring buffer sinks.
    auto lines = std::static_pointer_cast<spdlog::sinks::ringbuffer_sink_mt>(sink_)->last_formatted();
    for (auto& line : lines) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
    }
    return lines;
}

// Searches the formatted line, so a fragment may include the level, as in "[error] timed".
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
    // Comes last because the replace above needs the old pointer to find its place in the list.
    sink_ = fresh;
}

} // namespace engine
