#pragma once

#include <cstddef>
#include <string>

namespace engine::detail {

// A new file written beside its destination and put in place by one rename, so readers see either
// the old file or the whole new one. It is created exclusively and never through a link: whatever
// already holds the name (a planted link, a folder, a leftover) is left alone and the next free name,
// "<name>.<n>", is taken instead. Removed again unless it was put in place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Each step returns false with the cause (the path and the system's words) in `error`.
    bool create(const std::string& preferredPath, std::string& error);
    bool write(const void* data, size_t size, std::string& error);
    // Flushes the bytes to the disk and closes the file.
    bool sync(std::string& error);
    // Renames the synced file onto `destination`; a link there is replaced, never followed.
    bool moveTo(const std::string& destination, std::string& error);

private:
    int m_fd = -1;
    std::string m_path;
    bool m_placed = false;
};

}  // namespace engine::detail
