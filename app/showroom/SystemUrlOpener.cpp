#include "app/showroom/SystemUrlOpener.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void OpenWithSystem(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); rc != 0) {
        engine::Log().warn("could not start {} for {}: error {}", program, url, rc);
        return;
    }
    // The opener detaches quickly; reap it so no zombie is left behind.
    int status = 0;
    waitpid(pid, &status, 0);
}
