#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/types.h>

// A run of the real executable, headless on the shipped dealership with a script, a seed and a data folder
// under `dir`, whose standard output is read line by line (its log goes to dir/stderr.txt); killed when
// dropped.
class GameRun {
public:
    GameRun(const std::filesystem::path& dir, const std::string& script);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The next line of output; empty once the output has ended.
    std::string Line();
    // Kills it at once, as a crash or a phone's task killer would, and reaps it; the raw wait status.
    int Kill();
    // Waits for it to end by itself; the raw wait status.
    int Reap();

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
};
