#pragma once

#include "engine/script/ScriptDriver.h"
#include "tests/support/TestWorld.h"

#include <sstream>
#include <string>

namespace engine {

// A TestWorld with a script driver that steps it frame by frame, for tests of script lines.
class ScriptTestWorld : public TestWorld {
public:
    ScriptTestWorld()
        : driver(
              GetWorld(), [this] { StepFrames(1); }, FrameTime(), out) {}

    // Runs one line; on a refusal the reason is in `error`.
    bool Line(const std::string& line) {
        error.clear();
        return driver.RunLine(line, error);
    }

    std::ostringstream out;
    ScriptDriver driver;
    std::string error;
};

} // namespace engine
