#pragma once

#include <memory>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace engine {

// The debug log. Everything the engine and the game want a developer to read goes here; players never see it.
spdlog::logger& Log();

// Collects every log line written while it lives, so tests can assert on diagnostics.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    void Clear();

private:
    std::shared_ptr<spdlog::sinks::sink> sink_;
};

} // namespace engine
