/*
 * Writes a file under a temporary name and renames it into place. The steps run in the order
 * create, write (as often as needed), sync, moveTo, and share the descriptor and the path that
 * create stores. If the sequence stops early, the destructor closes and deletes what is left.
 */
#include "engine/io/TemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::detail {
namespace {

// Enough fresh names for leftovers of many crashed saves, few enough to give up on a folder that
// refuses every one.
constexpr int kMaxAttempts = 64;

std::string describe(const std::string& path, int error) {
    return "'" + path + "': " + std::strerror(error);
}

}  // namespace

TemporaryFile::~TemporaryFile() {
    if (m_fd >= 0) ::close(m_fd);
    // After a successful rename the old name no longer belongs to this object, so it must not be
    // unlinked.
    if (!m_path.empty() && !m_placed) ::unlink(m_path.c_str());
}

bool TemporaryFile::create(const std::string& preferredPath, std::string& error) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::string candidate = preferredPath;
        if (attempt > 0) {
            candidate += '.';
            candidate += std::to_string(attempt);
        }
        // O_EXCL fails on any existing name, a link included; O_NOFOLLOW says so twice.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            m_fd = fd;
            m_path = std::move(candidate);
            return true;
        }
        // Only a taken name is worth another try; a missing folder or denied permission would fail
        // the same way each time.
        if (errno != EEXIST) {
            error = describe(candidate, errno);
            return false;
        }
    }
    error = "'" + preferredPath + "': every temporary name is taken";
    return false;
}

bool TemporaryFile::write(const void* data, size_t size, std::string& error) {
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        // write may accept fewer bytes than asked: if 4 of 10 go through, the next round starts at
        // byte 4 with 6 left.
        const ssize_t n = ::write(m_fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so a full disk is reported in its place.
            error = describe(m_path, n < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool TemporaryFile::sync(std::string& error) {
    const bool synced = ::fsync(m_fd) == 0;
    // Saved at once because close may overwrite errno. When both calls fail, the fsync error is
    // the one reported.
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    // Cleared even when close failed, so the destructor does not close the same number again.
    m_fd = -1;
    if (synced && closed) return true;
    error = describe(m_path, synced ? closeError : syncError);
    return false;
}

bool TemporaryFile::moveTo(const std::string& destination, std::string& error) {
    if (::rename(m_path.c_str(), destination.c_str()) != 0) {
        error = describe(destination, errno);
        return false;
    }
    m_placed = true;
    return true;
}

}  // namespace engine::detail
