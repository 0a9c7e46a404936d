// Random play, helped along the chain now and then, under the sanitizers: no crash, no report, no
// leak at exit, and never stuck.

#include <gtest/gtest.h>

#include <string>

#include "E2eProgram.h"

namespace {

class MonkeyRun : public testing::TestWithParam<int> {};

TEST_P(MonkeyRun, SurvivesAMinuteOfRandomPlay) {
    vftest::TempFolder folder;
    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --size 320x240 --seconds 60 --stuck-seconds 50 --seed " +
                    std::to_string(GetParam()) + " --monkey " + std::to_string(GetParam()));
    ASSERT_EQ(run.fault(), "");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(" scene changes, 0 stuck"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("watchdog: stuck"), std::string::npos);
    EXPECT_NE(run.out.find("monkey: "), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, testing::Values(11, 12, 13));

}  // namespace
