/*
 * Reads a regular file whole into memory, or refuses it with a status and a reason, under a size
 * limit given by the caller. Both readFileCapped overloads go through one template, which opens,
 * checks, reads and closes; checkFileCapped applies the same checkStatus to a path without opening
 * it.
 */
#include "engine/io/CappedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::detail {
namespace {

// Takes the errno value as an argument, so it is read before another call can change it. Only
// ENOENT counts as missing; denied permission, for one, is a failure.
ReadStatus failure(int error, std::string& problem) {
    problem = std::strerror(error);
    return error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
}

ReadStatus checkStatus(const struct stat& info, uint64_t maxBytes, std::string& problem) {
    if (!S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        return ReadStatus::NotRegular;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        problem = "too large (" + std::to_string(info.st_size) + " bytes, at most " +
                  std::to_string(maxBytes) + " are read)";
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

template <class Buffer>
ReadStatus readCapped(const std::string& path, uint64_t maxBytes, Buffer& out, std::string& problem) {
    out.clear();
    problem.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(errno, problem);
    struct stat info {};
    // Checking the descriptor rather than the path means the file judged is the one read, even if
    // the path is replaced meanwhile.
    ReadStatus status =
        ::fstat(fd, &info) == 0 ? checkStatus(info, maxBytes, problem) : failure(errno, problem);
    if (status == ReadStatus::Ok) {
        // checkStatus has already bounded the size, so this allocation stays within maxBytes.
        out.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        // One byte beyond the size seen says the file grew while it was read: refused, not cut short.
        char beyond = 0;
        for (;;) {
            // For a 10-byte file, reads fill the buffer, however many that takes, then one more
            // asks for an eleventh byte: 0 means the end, 1 means growth. A size of 0 goes
            // straight to that probe.
            const bool filling = got < out.size();
            const ssize_t n = filling
                                  ? ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got)
                                  : ::read(fd, &beyond, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                status = failure(errno, problem);
                break;
            }
            if (n == 0) {
                out.resize(got);  // it shrank: what is there is the file
                break;
            }
            if (!filling) {
                problem = "it grew while it was read";
                status = ReadStatus::Failed;
                break;
            }
            got += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    // Drops the bytes read before a failure, so a caller is never handed part of a file.
    if (status != ReadStatus::Ok) out.clear();
    return status;
}

}  // namespace

ReadStatus readFileCapped(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                          std::string& problem) {
    return readCapped(path, maxBytes, out, problem);
}

ReadStatus readFileCapped(const std::string& path, uint64_t maxBytes, std::string& out,
                          std::string& problem) {
    return readCapped(path, maxBytes, out, problem);
}

ReadStatus checkFileCapped(const std::string& path, uint64_t maxBytes, std::string& problem) {
    problem.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return failure(errno, problem);
    return checkStatus(info, maxBytes, problem);
}

}  // namespace engine::detail
