#pragma once

#include <filesystem>
#include <memory>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

// The fmt library compiles its formatting core once, in the shared library; without this every file that logs
// instantiates and optimises its own copy (about three seconds of each compile at -O2). GCC only: clang
// mangles this function's name differently from the GCC-built library, so it keeps its own copy.
#if !defined(FMT_HEADER_ONLY) && defined(__GNUC__) && !defined(__clang__)
namespace fmt::detail {
extern template FMT_API void vformat_to<char>(buffer<char>&, string_view, format_args, locale_ref);
} // namespace fmt::detail
#endif

namespace engine {

// The debug log. Everything the engine and the game want a developer to read goes here; players never see it.
// The terminal gets warnings and errors only (SHOWROOM_LOG=debug|info|warn|error chooses), so a normal start
// is quiet; the whole log at debug level goes to a file once LogToFile names one.
spdlog::logger& Log();

// Adds the file that keeps the whole log of this run (replacing an earlier one; the previous run's log is
// kept beside it with a ".1" suffix). Returns false, with a warning on the terminal, when it cannot be
// written.
bool LogToFile(const std::filesystem::path& file);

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
