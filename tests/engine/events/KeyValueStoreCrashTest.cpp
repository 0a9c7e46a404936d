// A settings file the game may not read, then a death between the flush's two renames: the backup
// the game read must still be there on the next start.
//
// The death is injected by this binary's own rename(), which ends the process (in a child) just before
// the new file would be renamed onto the main file. The unreadable file needs an account that cannot
// read it: as root the child drops to "nobody" first.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "TestHelpers.h"
#include "engine/io/KeyValueStore.h"

namespace {

// Set in the child only: the path whose arrival as a rename's destination ends the process.
const char* g_dieBeforeRenamingOnto = nullptr;
constexpr int kDied = 42;

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    if (g_dieBeforeRenamingOnto && std::strcmp(to, g_dieBeforeRenamingOnto) == 0) ::_exit(kDied);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

using engine::KeyValueStore;
using events_test::readFile;
using events_test::ScratchDir;

constexpr uid_t kNobody = 65534;
constexpr int kCannotDropPrivileges = 77;

const std::string kGood =
    "<settings><entry key=\"DogLifeCount\" type=\"int\">3</entry>"
    "<entry key=\"sound\" type=\"bool\">false</entry></settings>";
// What the unreadable file holds; root could read it, the game cannot.
const std::string kHidden = "<settings><entry key=\"DogLifeCount\" type=\"int\">9</entry></settings>";

// Runs `body` in a child that cannot read files it does not own; the child's exit code, or
// kCannotDropPrivileges.
int runUnprivileged(const std::string& folder, const std::function<int()>& body) {
    if (::geteuid() == 0 && ::chown(folder.c_str(), kNobody, kNobody) != 0) return kCannotDropPrivileges;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotDropPrivileges);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct UnreadableCase {
    const char* name;
    bool link;    // the main file is a link to the unreadable file, not the file itself
    bool killed;  // the flush dies between its renames
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableMainTest : public testing::TestWithParam<UnreadableCase> {
protected:
    ScratchDir scratch;
    ScratchDir elsewhere;
    std::string file = scratch.path("settings.xml");
};

TEST_P(UnreadableMainTest, TheBackupReadInsteadSurvivesTheNextFlush) {
    const UnreadableCase& c = GetParam();
    scratch.write("settings.xml.bak", kGood);
    const std::string hidden =
        c.link ? elsewhere.write("hidden.xml", kHidden) : scratch.write("settings.xml", kHidden);
    ASSERT_EQ(::chmod(hidden.c_str(), 0), 0);
    if (c.link) std::filesystem::create_symlink(hidden, file);
    ASSERT_EQ(::chmod(elsewhere.path().c_str(), 0755), 0);

    const int outcome = runUnprivileged(scratch.path(), [&] {
        events_test::LogCapture log;
        KeyValueStore store;
        store.setFilePath(file);
        if (store.getIntegerForKey("DogLifeCount", -1) != 3) return 1;
        if (!log.contains("(Permission denied)")) return 2;
        store.setIntegerForKey("DogLifeCount", 2);
        if (c.killed) g_dieBeforeRenamingOnto = file.c_str();
        return store.flush() ? 0 : 3;
    });
    if (outcome == kCannotDropPrivileges) GTEST_SKIP() << "no account that cannot read the file";
    ASSERT_EQ(outcome, c.killed ? kDied : 0) << "1: the backup was not read, 2: the cause was not logged";

    EXPECT_EQ(readFile(file + ".bak"), kGood) << "the backup is the file that was read";
    KeyValueStore store;
    store.setFilePath(file);
    EXPECT_EQ(store.getIntegerForKey("DogLifeCount", -1), c.killed ? 3 : 2);
    EXPECT_FALSE(store.getBoolForKey("sound", true));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file + ".corrupt")))
        << "the file that was not read is kept aside";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableMainTest,
                         testing::Values(UnreadableCase{"ModeZeroThenKilled", false, true},
                                         UnreadableCase{"ModeZeroThenSaved", false, false},
                                         UnreadableCase{"LinkToAnUnreadableFileThenKilled", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
