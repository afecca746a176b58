#pragma once

namespace engine {

// The sound library (ALSA, under SDL) prints its own errors on stderr, a dozen lines on a machine without a
// sound card. This hands them to the debug log instead; the caller still reports the outcome in one line.
void RouteSoundLibraryMessagesToLog();

} // namespace engine
