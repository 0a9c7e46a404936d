#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads a whole file of at most `maxBytes`, checked on the opened file before anything is read. The
// open never blocks (a FIFO or a device answers at once); anything but a regular file is refused.
// On failure `out` is empty and `problem` names the cause (the system's words for an errno).
ReadStatus readFileCapped(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                          std::string& problem);
ReadStatus readFileCapped(const std::string& path, uint64_t maxBytes, std::string& out, std::string& problem);

// The same checks without reading, for files a library opens itself.
ReadStatus checkFileCapped(const std::string& path, uint64_t maxBytes, std::string& problem);

}  // namespace engine::detail
