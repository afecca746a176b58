#include "engine/platform/SoundLibraryLog.h"

#include "engine/core/Log.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

void ToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (err != 0) {
        Log().debug("ALSA {}:{} ({}): {}: {}", file ? file : "?", line, function ? function : "?", text,
                    snd_strerror(err));
    } else {
        Log().debug("ALSA {}:{} ({}): {}", file ? file : "?", line, function ? function : "?", text);
    }
}

} // namespace

void RouteSoundLibraryMessagesToLog() {
    // SDL opens the same shared library at run time, so the handler set here is the one it reports through.
    snd_lib_error_set_handler(&ToLog);
}

} // namespace engine
