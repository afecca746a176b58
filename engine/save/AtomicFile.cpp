/*
 * Puts text on disk under a second name and swaps it in with one rename. The steps must keep their
 * order: write, fsync, close, rename, then fsync of the folder. If the data were not flushed
 * first, a power cut could keep the new name but lose the bytes.
 */
#include "engine/save/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

std::string Failure(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next turn offers the
        // remaining 6.
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename itself lives in the folder; without this a power cut may forget it.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Failure("cannot open", temporary);
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) {
        error = Failure("cannot write", temporary);
    } else if (::fsync(fd) != 0) {
        ok = false;
        error = Failure("cannot flush", temporary);
    }
    // Closed after a failure too, but then the first error is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Failure("cannot close", temporary);
    }
    if (ok && std::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        error =
            "cannot rename " + temporary.string() + " over " + file.string() + ": " + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

} // namespace engine
