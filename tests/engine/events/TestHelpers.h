#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace events_test {

using vftest::LogCapture;

// A fresh folder under the system temp folder, removed with everything in it.
class ScratchDir : public vftest::TempDir {
public:
    ScratchDir() : TempDir("vf-events") {}

    std::string path(const std::string& relative = "") const {
        return relative.empty() ? root().string() : (root() / relative).string();
    }
};

inline std::string readFile(const std::string& path) {
    return vftest::readText(path);
}

}  // namespace events_test
