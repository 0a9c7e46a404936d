/*
 * Checks where the desktop build puts pictures, settings and data, given the environment and the
 * user-dirs.dirs file. The table and the strange-file tests hand DesktopPaths a lookup function of
 * their own, so the real environment plays no part in them. The storage tests go through
 * CFSystemFunction instead and therefore set the process's variables for their duration. Each test
 * works in a temporary home folder.
 */
#include "desktop/services/DesktopPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "ScopedEnv.h"
#include "Shell/CFSystemFunction.h"
#include "TempFolder.h"
#include "engine/base/Log.h"
#include "engine/io/FileLimits.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using vftest::ScopedEnv;
using TempHome = vftest::TempFolder;

struct PathCase {
    const char* name;
    std::map<std::string, std::string> environment;  // "~" stands for the temp home
    const char* userDirs;                            // the config file's text, or null for none
    const char* pictures;
    const char* data;
    // Has a default so that rows can leave it out; a row that moves XDG_CONFIG_HOME has to name
    // the matching folder here, or the file would not be where it is looked for.
    const char* configDir = ".config";  // where the config file goes, under the temp home
};
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// Searching backwards from position 0 can match only the first character, so "~/Bilder" gets the
// home path in front while "/var/lib/me/" stays as it is.
std::string expand(const std::string& text, const std::string& home) {
    return text.rfind('~', 0) == 0 ? home + text.substr(1) : text;
}

class DesktopPathsTable : public testing::TestWithParam<PathCase> {};

TEST_P(DesktopPathsTable, FollowsTheXdgRules) {
    TempHome home;
    const PathCase& c = GetParam();
    std::map<std::string, std::string> environment;
    for (const auto& [key, value] : c.environment)
        environment[key] = expand(value, home.path());
    // Null leaves the file out altogether, which is not the same as an empty text. It is written
    // before the paths are asked for.
    if (c.userDirs) home.write(std::string(c.configDir) + "/user-dirs.dirs", c.userDirs);

    // A variable the row does not list reads as an empty string, so unset and empty are the same
    // to DesktopPaths.
    const DesktopPaths paths([&](const char* name) {
        auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    });
    EXPECT_EQ(paths.picturesDir(), expand(c.pictures, home.path()));
    EXPECT_EQ(paths.dataDir(), expand(c.data, home.path()));
    EXPECT_EQ(paths.settingsFile(), expand(c.data, home.path()) + "/settings.xml");
    // The same folder as dataDir but with a closing slash, ready for a file name to be appended.
    EXPECT_EQ(paths.writableDir(), expand(c.data, home.path()) + "/");
}

// Expected when XDG_DATA_HOME is unset, and also when it is relative and so ignored.
const char* kDefaultData = "~/.local/share/velvetfinch";

// Closing slashes are dropped, from HOME as from the configured folders: "/srv/photos/" gives
// "/srv/photos". Where the key appears several times the last valid line wins: One, then Two with
// spaces around it, then a relative value that is skipped, which leaves Two.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopPathsTable,
    testing::Values(
        PathCase{"NoConfig", {{"HOME", "~"}}, nullptr, "~/Pictures", kDefaultData},
        PathCase{"HomeWithTrailingSlash", {{"HOME", "~/"}}, nullptr, "~/Pictures", kDefaultData},
        PathCase{
            "HomeRelative", {{"HOME", "~"}}, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "~/Bilder", kDefaultData},
        PathCase{
            "Absolute", {{"HOME", "~"}}, "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos", kDefaultData},
        PathCase{"CommentsOtherKeysAndTheLastValidLine",
                 {{"HOME", "~"}},
                 "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                 "XDG_PICTURES_DIR=\"$HOME/One\"\n  XDG_PICTURES_DIR = \"$HOME/Two\"  "
                 "\nXDG_PICTURES_DIR=\"relative\"\n",
                 "~/Two",
                 kDefaultData},
        PathCase{"RelativeValueIsIgnored",
                 {{"HOME", "~"}},
                 "XDG_PICTURES_DIR=\"Pics\"\n",
                 "~/Pictures",
                 kDefaultData},
        PathCase{"ConfigHomeElsewhere",
                 {{"HOME", "~"}, {"XDG_CONFIG_HOME", "~/cfg"}},
                 "XDG_PICTURES_DIR=\"$HOME/FromCfg\"\n",
                 "~/FromCfg",
                 kDefaultData,
                 "cfg"},
        PathCase{"DataHome",
                 {{"HOME", "~"}, {"XDG_DATA_HOME", "/var/lib/me/"}},
                 nullptr,
                 "~/Pictures",
                 "/var/lib/me/velvetfinch"},
        PathCase{"RelativeDataHomeIsIgnored",
                 {{"HOME", "~"}, {"XDG_DATA_HOME", "data"}},
                 nullptr,
                 "~/Pictures",
                 kDefaultData}),
    [](const auto& info) { return std::string(info.param.name); });

// A config file that is not one: the default folder, one warning naming the file, and no wait.
struct StrangeConfigCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    // A part of the warning; the test wants it in the same line as the file's path.
    const char* cause;
};
void PrintTo(const StrangeConfigCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopPathsStrangeConfig : public testing::TestWithParam<StrangeConfigCase> {};

TEST_P(DesktopPathsStrangeConfig, GivesTheDefaultPicturesFolder) {
    TempHome home;
    // The makers create just the file itself, so its folder has to be there first.
    fs::create_directories(home / ".config");
    const std::string config = home / ".config/user-dirs.dirs";
    GetParam().make(config);
    const DesktopPaths paths(
        [&](const char* name) { return std::string(name) == "HOME" ? home.path() : ""; });
    // Capturing starts after the constructor, so the one warning expected has to come from the
    // picturesDir call.
    vftest::LogCapture log;
    EXPECT_EQ(paths.picturesDir(), home / "Pictures");
    EXPECT_EQ(log.countWith(config, GetParam().cause), 1u) << testing::PrintToString(log.lines());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DesktopPathsStrangeConfig,
    testing::Values(
        // Opening it for reading would wait for a writer for ever.
        StrangeConfigCase{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                          "not a regular file"},
        StrangeConfigCase{"Folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
        // Sparse: a valid line, then zeros past the cap.
        StrangeConfigCase{"OverTheCap",
                          [](const std::string& p) {
                              // The temporary stream closes at the end of this statement, so the
                              // line is on disk before the file is resized.
                              std::ofstream(p) << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
                              // One byte past the cap. The line at the start is valid, so getting
                              // the default folder shows that the file was refused as a whole
                              // rather than read up to the limit.
                              fs::resize_file(p, engine::FileLimits::kSettings + 1);
                          },
                          "too large"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopStoragePath, IsThePicturesFolderAndIsCreatedWhenMissing) {
    TempHome home;
    ScopedEnv homeVar("HOME", home.path());
    // Set as well as HOME, so that a value from the machine running the tests cannot lead to
    // another config file.
    ScopedEnv config("XDG_CONFIG_HOME", home.path() + "/.config");
    home.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/My Pictures\"\n");
    EXPECT_EQ(CFSystemFunction().getSDCardPath(), home.path() + "/My Pictures");
    EXPECT_TRUE(fs::is_directory(home.path() + "/My Pictures"));
}

TEST(DesktopStoragePath, AFolderThatCannotBeMadeIsLoggedAndStillReturned) {
    TempHome home;
    // A plain file serves as the home, so no folder can be created beneath it. The config folder
    // below does not exist, which leaves the default name Pictures.
    home.write("blocker", "a file where the folder should go");
    ScopedEnv homeVar("HOME", home.path() + "/blocker");
    ScopedEnv config("XDG_CONFIG_HOME", home.path() + "/none");
    std::vector<std::string> lines;
    engine::LogSink previous = engine::setLogSink(
        [&](engine::LogLevel, const char*, const std::string& line) { lines.push_back(line); });
    const std::string path = CFSystemFunction().getSDCardPath();
    // The sink writes to a local vector, so the earlier one goes back as soon as the call is over
    // and before the checks.
    engine::setLogSink(previous);
    EXPECT_EQ(path, home.path() + "/blocker/Pictures");
    bool logged = false;
    for (const std::string& line : lines)
        logged = logged ||
                 line.find("pictures folder " + path + " is missing and cannot be made") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
