#pragma once

#include <iosfwd>
#include <string>

// Starts the game from its command line: options, the data folder, the first scene, then either a script, a
// timed run or play. Returns the process exit code: 0 done, 1 could not start, 2 a bad script line.
int RunLauncher(int argc, char** argv, std::ostream& out, std::ostream& err);
