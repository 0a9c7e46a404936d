#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace vftest {

// Sorted names of the regular files in `folder` that `keep` accepts. An absent or empty folder
// gives just `placeholder`, so a suite built from the list has a case that can fail naming it.
template <class Predicate>
std::vector<std::string> sortedFileNames(const std::filesystem::path& folder, Predicate keep,
                                         const std::string& placeholder) {
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.is_regular_file() && keep(entry.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    if (names.empty()) names.push_back(placeholder);
    return names;
}

// Parameter names for gtest: letters and digits only.
inline std::string alnumParamName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name.empty() ? "unnamed" : name;
}

}  // namespace vftest
