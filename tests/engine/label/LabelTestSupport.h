#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"

namespace engine::test {

// The DejaVu font `file` found at configure time, or "" when the machine has none.
inline std::string dejaVu(const char* file) {
    const std::string dir = VF_TEST_FONT_DIR;
    if (dir.empty()) return {};
    std::string path = dir + "/" + file;
    return std::filesystem::exists(path) ? path : std::string();
}

// Skips tests that need DejaVu when it is missing, and drops the labels each test made.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sans = dejaVu("DejaVuSans.ttf");
        m_mono = dejaVu("DejaVuSansMono.ttf");
        if (m_sans.empty() || m_mono.empty())
            GTEST_SKIP() << "DejaVuSans.ttf and DejaVuSansMono.ttf (fonts-dejavu-core) are not installed";
    }
    void TearDown() override { AutoreleasePool::getInstance().clear(); }

    std::string m_sans;
    std::string m_mono;
};

}  // namespace engine::test
