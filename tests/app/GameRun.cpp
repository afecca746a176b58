/*
 * Starts the executable as a child process with its output on a pipe, which Line reads. Kill and
 * Reap both end in the one waitpid, after which the object holds no process, so a test may end the
 * run itself and the destructor then finds nothing left to do.
 */
#include "tests/app/GameRun.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

GameRun::GameRun(const std::filesystem::path& dir, const std::string& script) {
    const std::filesystem::path scriptFile = dir / "script.txt";
    std::ofstream(scriptFile) << script;
    // The environment is given whole, so nothing of the machine's own (display, data folder) leaks in.
    std::vector<std::string> args{"/usr/bin/env",
                                  "-i",
                                  "PATH=/usr/bin:/bin",
                                  "HOME=" + dir.string(),
                                  "ASAN_OPTIONS=detect_leaks=0",
                                  SHOWROOM_EXECUTABLE,
                                  "--headless",
                                  "--scene",
                                  "Gameplay",
                                  "--seed",
                                  "7",
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--script",
                                  scriptFile.string()};
    // These pointers reach into the strings of args, which must stay unchanged until the spawn.
    // The env program replaces itself with the game, so pid_ is the game's own and Kill hits it
    // directly.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Appends, so runs that follow each other in one folder gather in one log.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        ADD_FAILURE() << "could not start " << SHOWROOM_EXECUTABLE;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end had to be closed first: while it stayed open, Line would wait for
    // more output after the child's end instead of seeing it.
    out_ = ::fdopen(out[0], "r");
}

GameRun::~GameRun() {
    Kill();
    if (out_) {
        std::fclose(out_);
    }
}

std::string GameRun::Line() {
    std::string line;
    // Without a pipe the loop does not run. A last line that lacks its newline is still returned.
    for (int c = 0; out_ && (c = std::fgetc(out_)) != EOF && c != '\n';) {
        line += static_cast<char>(c);
    }
    return line;
}

int GameRun::Kill() {
    // Must come before the signal: a pid of -1 given to kill means every process the caller may
    // signal.
    if (pid_ <= 0) {
        return -1;
    }
    ::kill(pid_, SIGKILL);
    return Reap();
}

int GameRun::Reap() {
    int status = -1;
    if (pid_ > 0) {
        ::waitpid(pid_, &status, 0);
        // Forgotten once reaped, since the system may give the number to another process that a
        // later Kill would hit.
        pid_ = -1;
    }
    return status;
}
