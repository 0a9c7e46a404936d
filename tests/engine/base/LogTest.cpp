/*
 * Reads back what the logger writes by swapping in a sink that stores the lines in a vector. The
 * sink and the level threshold are shared beyond one test, so whoever changes them has to put them
 * back. The tests then compare the stored lines with the expected text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

class LogCapture : public testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must not outlive the fixture; the old one is kept for
        // TearDown.
        previous = engine::setLogSink(
            [this](engine::LogLevel, const char*, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(previous); }
    engine::LogSink previous;
    std::vector<std::string> lines;
};

TEST_F(LogCapture, FormatsPrintfStyleIncludingLongLines) {
    engine::log("PostNotify:%s", "PauseGame");
    const std::string longText(2000, 'x');
    engine::log("%s|%d", longText.c_str(), 7);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PostNotify:PauseGame");
    EXPECT_EQ(lines[1], longText + "|7");
}

TEST_F(LogCapture, AssertLogsOnlyWhenTheConditionFails) {
    engine::logAssert(true, "fine");
    engine::logAssert(false, "Invalid brush type");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Assert failed: Invalid brush type");
}

TEST_F(LogCapture, LevelThresholdDropsLowerLines) {
    engine::setLogLevel(engine::LogLevel::Warning);
    engine::logDebug("hidden");
    engine::logError("shown");
    // Restored before the ASSERT, which returns from the test on failure and would otherwise leave
    // the threshold raised for later tests.
    engine::setLogLevel(engine::LogLevel::Debug);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "shown");
}

}  // namespace
