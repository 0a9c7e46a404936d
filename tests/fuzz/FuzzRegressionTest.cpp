#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzHostInput.h"
#include "fuzz/FuzzHostText.h"
#include "fuzz/FuzzImage.h"
#include "fuzz/FuzzParticlePicture.h"
#include "fuzz/FuzzPlist.h"
#include "fuzz/FuzzScript.h"
#include "fuzz/FuzzSettings.h"
#include "fuzz/FuzzSettingsDisk.h"
#include "fuzz/FuzzSound.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kFuzzFolder = fs::path(VF_SOURCE_DIR) / "fuzz";
const char* const kTargets[] = {"fuzz_image",         "fuzz_plist", "fuzz_settings",         "fuzz_script",
                                "fuzz_settings_disk", "fuzz_sound", "fuzz_particle_picture", "fuzz_host_text",
                                "fuzz_host_input"};

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What each committed input must give, by target: the same entries the fuzzers call.
bool accepted(const std::string& target, const Bytes& b) {
    if (target == "fuzz_image") return vf::fuzz::decodeImage(b.data(), b.size()).decoded;
    if (target == "fuzz_plist") return vf::fuzz::loadPlist(b.data(), b.size()).parsed;
    if (target == "fuzz_settings") return vf::fuzz::readSettings(b.data(), b.size()).keysRead > 0;
    if (target == "fuzz_settings_disk") return vf::fuzz::readSettingsFromDisk(b.data(), b.size()).backupKept;
    if (target == "fuzz_sound") return vf::fuzz::loadSound(b.data(), b.size()).reachedDecoder;
    if (target == "fuzz_particle_picture") return vf::fuzz::loadParticlePicture(b.data(), b.size()).textured;
    if (target == "fuzz_host_text") return vf::fuzz::convertHostText(b.data(), b.size()).wellFormed;
    if (target == "fuzz_host_input") return vf::fuzz::driveHostInput(b.data(), b.size()).launched;
    return vf::fuzz::parseScript(b.data(), b.size());
}

class FuzzInputs : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { vf::fuzz::silenceLogs(); }
    void TearDown() override { engine::setLogSink({}); }
};

// The seeds are valid inputs, except those whose name says they are meant to be refused. For the
// settings folder "valid" means the backup is kept: a good main file "rotated" into the backup is the
// other outcome.
TEST_P(FuzzInputs, CorpusSeedsGiveTheirOutcome) {
    const std::string target = GetParam();
    const auto files = filesIn(kFuzzFolder / "corpus" / target);
    ASSERT_FALSE(files.empty()) << "no seeds for " << target;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string name = file.filename().string();
        const bool refused =
            name.rfind("bad-", 0) == 0 || name.rfind("corrupt-", 0) == 0 || name.rfind("rotated-", 0) == 0;
        EXPECT_EQ(accepted(target, readAll(file)), !refused);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(kTargets),
                         // "image", "plist", ...: gtest names take letters and digits only.
                         [](const auto& info) { return std::string(info.param).substr(5); });

// The outcome each regression input must have now that its fault is fixed, by "target/file".
const std::map<std::string, std::function<void(const Bytes&)>>& regressionOutcomes() {
    // Each settings folder below once wrote through a link, failed every flush, hung on its open or
    // read a file whole (the entry checks those promises itself); its backup must now be kept.
    const auto backupKept = [](const Bytes& b) {
        EXPECT_TRUE(vf::fuzz::readSettingsFromDisk(b.data(), b.size()).backupKept);
    };
    // A good main file becomes the backup, and nothing is written through the planted temporary.
    const auto rotated = [](const Bytes& b) {
        EXPECT_FALSE(vf::fuzz::readSettingsFromDisk(b.data(), b.size()).backupKept);
    };
    // Each of these once reached the decoder, too large to be decoded whole.
    const auto neverDecoded = [](const Bytes& b) {
        EXPECT_FALSE(vf::fuzz::loadSound(b.data(), b.size()).reachedDecoder);
    };
    // Insets kept from a larger screen once left the safe area off the visible one; the entry checks
    // the view after every step.
    const auto hostInputHeld = [](const Bytes& b) {
        EXPECT_TRUE(vf::fuzz::driveHostInput(b.data(), b.size()).launched);
    };
    static const std::map<std::string, std::function<void(const Bytes&)>> table = {
        {"fuzz_host_input/insets-kept-past-a-smaller-screen.bin", hostInputHeld},
        {"fuzz_settings_disk/main-is-a-fifo.bin", backupKept},
        {"fuzz_settings_disk/main-is-a-folder.bin", backupKept},
        {"fuzz_settings_disk/main-over-the-cap.bin", backupKept},
        {"fuzz_settings_disk/temporary-is-a-folder.bin", rotated},
        {"fuzz_settings_disk/temporary-links-outside.bin", rotated},
        {"fuzz_sound/effect-of-a-gigabyte.bin", neverDecoded},
        {"fuzz_sound/effect-over-the-cap.bin", neverDecoded},
    };
    return table;
}

// Every input that once crashed a target has its outcome listed, and the outcome holds now.
TEST(FuzzRegressions, EveryInputGivesItsListedOutcome) {
    std::set<std::string> committed;
    for (const char* target : kTargets)
        for (const fs::path& file : filesIn(kFuzzFolder / "regressions" / target))
            committed.insert(std::string(target) + "/" + file.filename().string());
    std::set<std::string> listed;
    for (const auto& [name, check] : regressionOutcomes())
        listed.insert(name);
    EXPECT_EQ(committed, listed);

    vf::fuzz::silenceLogs();
    for (const auto& [name, check] : regressionOutcomes()) {
        SCOPED_TRACE(name);
        check(readAll(kFuzzFolder / "regressions" / name));
    }
    engine::setLogSink({});
}

}  // namespace
