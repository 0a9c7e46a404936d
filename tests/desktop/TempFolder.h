#pragma once

#include <string>

#include "support/TempDir.h"

namespace vftest {

// A throwaway folder, removed with everything in it when the test ends; paths as strings.
class TempFolder : public TempDir {
public:
    TempFolder() : TempDir("vfdesktop"), m_path(root().string()) {}

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

}  // namespace vftest
