// Settings left behind by a crash at each step of a save (temporary file written, the old file
// kept as backup, the temporary renamed), and settings cut short: the game starts with the last
// good settings it can find, as the home scene's sound switch shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "E2eProgram.h"
#include "engine/io/KeyValueStore.h"

namespace {

std::string settings(bool sound, int lives) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
           "  <entry key=\"DogLifeCount\" type=\"int\">" +
           std::to_string(lives) +
           "</entry>\n"
           "  <entry key=\"KIsNotFirstPlay\" type=\"bool\">true</entry>\n"
           "  <entry key=\"sound\" type=\"bool\">" +
           (sound ? "true" : "false") + "</entry>\n</settings>\n";
}

const std::string kOlder = settings(true, 4);
// The last good save: sound off.
const std::string kGood = settings(false, 3);
// The save being written when the crash came: sound back on.
const std::string kNew = settings(true, 2);

std::string cut(const std::string& text) {
    return text.substr(0, text.size() / 2);
}

struct CrashCase {
    const char* name;
    // Contents of settings.xml, .tmp and .bak; nullptr for a file that is not there.
    const std::string* main;
    const std::string* temp;
    const std::string* backup;
    bool soundOn;
    int lives;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kGoodCut = cut(kGood);
const std::string kNewCut = cut(kNew);
const std::string kEmpty;

class SettingsAfterACrash : public testing::TestWithParam<CrashCase> {};

TEST_P(SettingsAfterACrash, StartsWithTheLastGoodSettings) {
    const CrashCase& c = GetParam();
    vftest::TempFolder folder;
    const std::string base = "data/velvetfinch/settings.xml";
    if (c.main) folder.write(base, *c.main);
    if (c.temp) folder.write(base + ".tmp", *c.temp);
    if (c.backup) folder.write(base + ".bak", *c.backup);
    std::filesystem::create_directories(folder / "data/velvetfinch");

    const vftest::E2eOutcome run = vftest::runVelvetfinch(
        folder, "--headless --no-render --seconds 1 --scene HomeScene --dump 0.5:home.json");
    ASSERT_EQ(run.fault(), "");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string home = vftest::readText(folder / "home.json");
    EXPECT_NE(home.find(c.soundOn ? "Content/play/sound_on.png" : "Content/play/sound_off.png"),
              std::string::npos)
        << home;

    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setFilePath(folder / base);
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount", -1), c.lives);
    EXPECT_TRUE(store->getBoolForKey("KIsNotFirstPlay", false));
    store->setFilePath("");
}

INSTANTIATE_TEST_SUITE_P(Steps, SettingsAfterACrash,
                         testing::Values(
                             // Crash while writing the temporary file: the main file is untouched.
                             CrashCase{"WritingTheTemporary", &kGood, &kNewCut, &kOlder, false, 3},
                             // The temporary is whole, the main file not yet moved aside.
                             CrashCase{"TemporaryWritten", &kGood, &kNew, &kOlder, false, 3},
                             // The main file became the backup; the temporary not yet renamed.
                             CrashCase{"MainKeptAsBackup", nullptr, &kNew, &kGood, false, 3},
                             // Renamed, the folder not yet synced: the new save stands.
                             CrashCase{"Renamed", &kNew, nullptr, &kGood, true, 2},
                             // The main file cut short (a disk that lied about the sync): the backup is read.
                             CrashCase{"MainCutShort", &kNewCut, nullptr, &kGood, false, 3},
                             CrashCase{"MainEmpty", &kEmpty, nullptr, &kGood, false, 3},
                             // Nothing good left: a first run, which writes its keys afresh.
                             CrashCase{"MainCutShortNoBackup", &kGoodCut, nullptr, nullptr, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsAfterACrash, ACutShortFileIsKeptAside) {
    vftest::TempFolder folder;
    folder.write("data/velvetfinch/settings.xml", kGoodCut);
    const vftest::E2eOutcome run = vftest::runVelvetfinch(folder, "--headless --no-render --seconds 0.5");
    ASSERT_EQ(run.fault(), "");
    EXPECT_NE(run.err.find("is corrupt"), std::string::npos) << run.err;
    EXPECT_EQ(vftest::readText(folder / "data/velvetfinch/settings.xml.corrupt"), kGoodCut);
}

}  // namespace
