/*
 * Checks that the settings store keeps its values across a flush and a reload, and what it does
 * when the files on disk are damaged, blocked or of the wrong kind. Most tests set values, flush,
 * call reopen() to drop the memory and read the file, and then compare. The later ones plant
 * something at the main, backup, temporary or aside name first, then look at which value is read,
 * what is logged and which files remain. A good flush turns the previous main file into the
 * backup, and a main file that cannot be used is moved aside, so the backup stays the last good
 * state.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <string>

#include "TestHelpers.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"

namespace {

using engine::KeyValueStore;

// Names only, without going into subfolders. A set, because directory_iterator lists entries in no
// particular order.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

using events_test::LogCapture;
using events_test::readFile;
using events_test::ScratchDir;

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override { store->setFilePath(file); }
    // The store is one instance for the whole process, so it must let go of this test's file
    // before the scratch folder goes away.
    void TearDown() override {
        store->setFilePath("");
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // Drops the values in memory and reads the file back.
    void reopen() { store->setFilePath(file); }

    KeyValueStore* store = KeyValueStore::getInstance();
    ScratchDir scratch;
    // Initialised from scratch, so it has to stay declared below it: members are built in order of
    // declaration.
    std::string file = scratch.path("settings.xml");
};

TEST_F(KeyValueStoreTest, EveryTypeSurvivesAFlush) {
    store->setBoolForKey("sound", true);
    store->setBoolForKey("isFirstPlay", false);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    store->setIntegerForKey("DogLifeCount", -2147483647 - 1);
    // Neither 0.1 nor 1/3 has an exact binary form, so these come back equal only if enough digits
    // are written.
    store->setFloatForKey("CurrentWaitPercent", 0.1f);
    store->setDoubleForKey("DogWaitTime", 1.0 / 3.0);
    store->setStringForKey("name", "a");
    // The key itself holds markup characters, so it must be escaped in the file just as a value
    // is.
    store->setStringForKey("<odd key & \"quotes\">", "x");
    ASSERT_TRUE(store->flush());

    reopen();
    EXPECT_TRUE(store->getBoolForKey("sound"));
    // The default is the opposite of the stored value, so a lost entry cannot pass for a stored
    // false.
    EXPECT_FALSE(store->getBoolForKey("isFirstPlay", true));
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), INT_MIN);
    EXPECT_EQ(store->getFloatForKey("CurrentWaitPercent"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("DogWaitTime"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("name"), "a");
    EXPECT_EQ(store->getStringForKey("<odd key & \"quotes\">"), "x");
}

class FloatRoundTripTest : public KeyValueStoreTest, public testing::WithParamInterface<float> {};

TEST_P(FloatRoundTripTest, FloatsComeBackBitForBit) {
    store->setFloatForKey("f", GetParam());
    ASSERT_TRUE(store->flush());
    reopen();
    // The default is not among the tested values, so an entry that was dropped shows up as a
    // mismatch.
    const float back = store->getFloatForKey("f", 42.f);
    // Compares bytes because == calls -0 and 0 equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &GetParam(), sizeof back), 0) << back;
}

// 16777217 is 2^24 + 1, which a float cannot hold, so the value stored is already rounded to
// 16777216. The smallest denormal and the largest float try both ends of the range, and infinity
// has no digits to write at all.
INSTANTIATE_TEST_SUITE_P(Values, FloatRoundTripTest,
                         testing::Values(0.1f, 1.f / 3.f, -0.f, 16777217.f, std::numeric_limits<float>::max(),
                                         std::numeric_limits<float>::denorm_min(),
                                         std::numeric_limits<float>::infinity()));

struct StringCase {
    const char* label;
    std::string value;
};

// Names the case in test listings.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.label;
}

class StringRoundTripTest : public KeyValueStoreTest, public testing::WithParamInterface<StringCase> {};

TEST_P(StringRoundTripTest, StringsComeBackUnchanged) {
    store->setStringForKey("s", GetParam().value);
    ASSERT_TRUE(store->flush());
    reopen();
    // A default that is not empty tells a stored empty string from a missing key.
    EXPECT_EQ(store->getStringForKey("s", "default"), GetParam().value);
}

// Written as they are, some of these would not survive XML: a parser turns "\r\n" into "\n", and
// XML 1.0 does not allow the character 1 at all. The spaces must not be trimmed or dropped either,
// even when there is nothing else in the value.
INSTANTIATE_TEST_SUITE_P(Values, StringRoundTripTest,
                         testing::Values(StringCase{"Empty", ""}, StringCase{"OnlySpaces", "   "},
                                         StringCase{"MarkupCharacters", "<b>&amp; \"it's\"</b>"},
                                         StringCase{"ControlCharacters", "line\r\nnext\ttab\x01"},
                                         StringCase{"Utf8", "\xc3\xbcnicode \xe2\x9c\x93"},
                                         StringCase{"Padded", " padded "}),
                         [](const testing::TestParamInfo<StringCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefault) {
    EXPECT_TRUE(store->getBoolForKey("none", true));
    EXPECT_EQ(store->getIntegerForKey("none", 7), 7);
    EXPECT_EQ(store->getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(store->getDoubleForKey("none", -1.5), -1.5);
    EXPECT_EQ(store->getStringForKey("none", "dflt"), "dflt");
    EXPECT_FALSE(store->hasKey("none"));

    // Set and removed before the first flush, so the key must be gone from memory and must not
    // reach the file.
    store->setIntegerForKey("gone", 3);
    store->removeKey("gone");
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getIntegerForKey("gone", 9), 9);
}

TEST_F(KeyValueStoreTest, OtherTypesConvertBetweenNumbersOnly) {
    store->setIntegerForKey("int", 3);
    store->setFloatForKey("float", -2.75f);
    store->setDoubleForKey("huge", 1e300);
    store->setFloatForKey("nan", std::nanf(""));
    store->setBoolForKey("bool", true);
    store->setStringForKey("text", "12");

    EXPECT_EQ(store->getFloatForKey("int"), 3.f);
    // Conversion to int cuts towards zero: -2.75 gives -2, where rounding down would give -3.
    EXPECT_EQ(store->getIntegerForKey("float"), -2);
    EXPECT_TRUE(store->getBoolForKey("float"));
    // A value out of range is held at the limit of the type asked for: 1e300 becomes INT_MAX as an
    // int and infinity as a float.
    EXPECT_EQ(store->getIntegerForKey("huge"), INT_MAX);
    EXPECT_EQ(store->getFloatForKey("huge"), std::numeric_limits<float>::infinity());
    // NaN has no nearest integer, so the caller's default is returned instead of a limit.
    EXPECT_EQ(store->getIntegerForKey("nan", 5), 5);
    EXPECT_EQ(store->getIntegerForKey("bool"), 1);
    // A string is not parsed, even when it spells a number, and a number is not turned into text.
    // Both give the default.
    EXPECT_EQ(store->getIntegerForKey("text", -1), -1);
    EXPECT_EQ(store->getStringForKey("int", "d"), "d");
}

TEST_F(KeyValueStoreTest, ATornMainFileFallsBackToTheLastGoodOne) {
    store->setIntegerForKey("level", 1);
    ASSERT_TRUE(store->flush());
    // This second flush makes the file with level 1 the backup. Cutting the main file in half then
    // leaves broken XML, so the reload must go back from 2 to 1.
    store->setIntegerForKey("level", 2);
    ASSERT_TRUE(store->flush());
    const std::string written = readFile(file);
    std::filesystem::resize_file(file, written.size() / 2);

    LogCapture log;
    reopen();
    EXPECT_EQ(store->getIntegerForKey("level"), 1);
    EXPECT_TRUE(log.contains(file));
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
}

TEST_F(KeyValueStoreTest, AMissingMainFileWithABackupReadsTheBackup) {
    // A crash between keeping the backup and putting the new file in place leaves only these two.
    store->setStringForKey("who", "dog");
    ASSERT_TRUE(store->flush());
    std::filesystem::rename(file, file + ".bak");
    // Cut off in the middle of an attribute, as a write that was interrupted would be. The load
    // must ignore it, and the next flush must get it out of the way.
    scratch.write("settings.xml.tmp", "<settings><entry key=\"who\" type=\"str");

    reopen();
    EXPECT_EQ(store->getStringForKey("who"), "dog");
    store->setStringForKey("who", "thief");
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_EQ(store->getStringForKey("who"), "thief");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST_F(KeyValueStoreTest, ACorruptFileIsLoggedKeptAsideAndReadAsEmpty) {
    // Well-formed XML, but "maybe" is no bool. One bad value is enough to refuse the file as a
    // whole.
    const std::string garbage = "<settings><entry key=\"sound\" type=\"bool\">maybe</entry></settings>";
    scratch.write("settings.xml", garbage);

    LogCapture log;
    reopen();
    EXPECT_FALSE(store->hasKey("sound"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file), std::string::npos);
    EXPECT_EQ(readFile(file + ".corrupt"), garbage);
    // The file is moved, not copied, which leaves the main name free for the flush below.
    EXPECT_FALSE(std::filesystem::exists(file));

    store->setBoolForKey("sound", true);
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_TRUE(store->getBoolForKey("sound"));
}

class UnwritableFolderTest : public KeyValueStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnwritableFolderTest, FailedFlushLogsAndKeepsTheValues) {
    // Makes "plain" a regular file, so "plain/settings.xml" has no folder to live in. In the other
    // case the folder does not exist, and flush() must fail there too instead of creating it.
    scratch.write("plain", "not a folder");
    const std::string path = scratch.path(GetParam());
    store->setFilePath(path);
    store->setIntegerForKey("DogWaitTotalCount", 4);

    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.contains(path));
    // A failed flush must not drop the values, so that the caller can go on using them.
    EXPECT_EQ(store->getIntegerForKey("DogWaitTotalCount"), 4);
}

INSTANTIATE_TEST_SUITE_P(Paths, UnwritableFolderTest,
                         testing::Values("missing/settings.xml", "plain/settings.xml"));

TEST_F(KeyValueStoreTest, FailedFlushLeavesTheOldFileIntact) {
    store->setIntegerForKey("score", 1);
    ASSERT_TRUE(store->flush());
    const std::string before = readFile(file);
    // A folder that is not empty cannot be replaced by the old file: the flush stops there.
    scratch.write("settings.xml.bak/keep", "x");

    store->setIntegerForKey("score", 2);
    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(store->getIntegerForKey("score"), 2);
    // The backup name is still the planted folder and the main file is the old one, so a temporary
    // file would be the only possible extra entry.
    EXPECT_EQ(filesIn(scratch.path()), (std::set<std::string>{"settings.xml", "settings.xml.bak"}))
        << "no temporary file is left behind";
    // The 2 existed in memory only, so reading the file again brings back the 1 from the flush
    // that worked.
    reopen();
    EXPECT_EQ(store->getIntegerForKey("score"), 1);
}

// What may be found at the temporary file's name before a flush.
struct PlantedCase {
    const char* name;
    const char* kind;  // "link" to a file outside, "dangling" link to a file not there, "folder"
};

void PrintTo(const PlantedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlantedTemporaryTest : public KeyValueStoreTest, public testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedTemporaryTest, NothingIsWrittenThroughWhatHoldsTheTemporaryName) {
    vftest::TempDir outside("vf-outside");
    const std::string target = (outside / "target").string();
    // Held as a std::string so that the comparisons below look at the characters and not at
    // pointers.
    const std::string kind = GetParam().kind;
    if (kind == "link") outside.write("target", "not the settings");
    // The else branch serves both kinds of link. They differ only in whether the target was
    // written above.
    if (kind == "folder")
        std::filesystem::create_directory(file + ".tmp");
    else
        std::filesystem::create_symlink(target, file + ".tmp");

    store->setIntegerForKey("DogLifeCount", 2);
    ASSERT_TRUE(store->flush());
    // symlink_status() does not follow links. With a plain status(), a planted link that had been
    // renamed onto the main file would pass as a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
    if (kind == "link") {
        EXPECT_EQ(readFile(target), "not the settings");
    }
    // Opening a dangling link for writing would create its target, so the target must still be
    // absent.
    if (kind == "dangling") {
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 2);

    store->setIntegerForKey("DogLifeCount", 1);
    ASSERT_TRUE(store->flush()) << "a second flush finds the name taken again";
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedTemporaryTest,
                         testing::Values(PlantedCase{"LinkToAFileOutside", "link"},
                                         PlantedCase{"DanglingLink", "dangling"},
                                         PlantedCase{"Folder", "folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A main file that is no settings file the game wrote: the backup is read, the file is moved aside
// before a byte of it is read, and the next flush saves again.
struct StrangeMainCase {
    const char* name;
    // Called with the main file's path, to put the strange thing there before the reload.
    std::function<void(const std::string& path)> make;
    const char* cause;  // what the log says about it
};

void PrintTo(const StrangeMainCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kBackup = "<settings><entry key=\"DogLifeCount\" type=\"int\">3</entry></settings>";
// Differs from the backup only in the count, 9 instead of 3, so the value read tells which file it
// came from.
const std::string kElsewhere = "<settings><entry key=\"DogLifeCount\" type=\"int\">9</entry></settings>";

void writeSparse(const std::string& path, const std::string& head, uintmax_t size) {
    // The unnamed stream is closed at the end of this statement, so the head is on file before the
    // resize. The resize then adds zero bytes up to the size, and most file systems do not store
    // them.
    std::ofstream(path, std::ios::binary) << head;
    std::filesystem::resize_file(path, size);
}

class StrangeMainFileTest : public KeyValueStoreTest, public testing::WithParamInterface<StrangeMainCase> {};

TEST_P(StrangeMainFileTest, TheBackupIsReadAndTheFileMovedAside) {
    scratch.write("settings.xml.bak", kBackup);
    GetParam().make(file);

    LogCapture log;
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 3);
    EXPECT_EQ(log.countWith(file, GetParam().cause), 1u) << testing::PrintToString(log.lines());
    // Looks at the name itself without following links, so even a dangling link left behind would
    // be noticed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file + ".corrupt")));

    store->setIntegerForKey("DogLifeCount", 2);
    ASSERT_TRUE(store->flush());
    // With the main file moved aside, the flush found nothing to turn into a backup. Had the
    // strange file stayed in place, it would have replaced the good backup here.
    EXPECT_EQ(readFile(file + ".bak"), kBackup) << "the backup was never replaced";
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 2);
}

// The cap cases start with valid settings that hold a 9, and the folder has such a file inside.
// JustOverTheCap uses the first size above the limit, kSettings + 1, and OneGigabyte 2^30 bytes,
// far more than should ever be loaded to find out that it is too large.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StrangeMainFileTest,
    testing::Values(
        StrangeMainCase{"Empty", [](const std::string& p) { std::ofstream(p).flush(); },
                        "No document element"},
        StrangeMainCase{"Folder",
                        [](const std::string& p) {
                            std::filesystem::create_directory(p);
                            std::ofstream(p + "/inside") << kElsewhere;
                        },
                        "a folder, not a file"},
        StrangeMainCase{
            "JustOverTheCap",
            [](const std::string& p) { writeSparse(p, kElsewhere, engine::FileLimits::kSettings + 1); },
            "too large"},
        // Sparse: the disk holds a few bytes.
        StrangeMainCase{"OneGigabyte",
                        [](const std::string& p) { writeSparse(p, kElsewhere, uintmax_t{1} << 30); },
                        "too large"},
        // Opening it for reading would wait for a writer for ever.
        StrangeMainCase{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                        "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, AFolderInTheWayOfTheAsideNameTakesTheNextName) {
    scratch.write("settings.xml.bak", kBackup);
    // The file inside matters: a rename may replace an empty folder with another folder, but not
    // one that has something in it. The aside name is therefore taken, and the next one ends in
    // ".1".
    scratch.write("settings.xml.corrupt/older", "x");
    std::filesystem::create_directory(file);

    LogCapture log;
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 3);
    EXPECT_TRUE(std::filesystem::is_directory(file + ".corrupt.1"));
    // Both texts must be in the same line, so the log ties the cause to the name the folder was
    // kept under.
    EXPECT_EQ(log.countWith("a folder", "keeping it as '" + file + ".corrupt.1'"), 1u)
        << testing::PrintToString(log.lines());
    store->setIntegerForKey("DogLifeCount", 2);
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 2);
}

TEST_F(KeyValueStoreTest, AMainFileThatCannotBeOpenedIsLoggedWithItsCauseAndNeverBecomesTheBackup) {
    // A link to itself cannot be opened, even by root.
    scratch.write("settings.xml.bak", kBackup);
    // A relative target is resolved from the link's own folder, so "settings.xml" leads back to
    // the link itself and opening it fails for any account.
    std::filesystem::create_symlink("settings.xml", file);

    LogCapture log;
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 3);
    EXPECT_EQ(log.countWith("cannot read '" + file + "'", "Too many levels of symbolic links"), 1u)
        << testing::PrintToString(log.lines());

    store->setIntegerForKey("DogLifeCount", 2);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(file + ".bak"), kBackup);
    // Moved aside, the link still points to "settings.xml", which is a real file after the flush.
    // is_symlink() looks at the link and not at that file.
    EXPECT_TRUE(std::filesystem::is_symlink(file + ".corrupt")) << "kept aside, not lost";
    reopen();
    EXPECT_EQ(store->getIntegerForKey("DogLifeCount"), 2);
}

TEST_F(KeyValueStoreTest, DefaultFileLivesInTheWritableFolder) {
    // Set before the store is asked for its path, because the default path is built from this
    // folder.
    engine::FileUtils::getInstance()->setWritablePath(scratch.path("writable"));
    store->setFilePath("");
    EXPECT_EQ(store->getFilePath(), scratch.path("writable") + "/settings.xml");
    store->setBoolForKey("KIsNotFirstPlay", true);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(std::filesystem::exists(scratch.path("writable/settings.xml")));
}

TEST_F(KeyValueStoreTest, EmptyKeysAndStringsWithNulAreRefused) {
    LogCapture log;
    store->setIntegerForKey("", 1);
    // The length of 3 keeps the zero byte inside the string. Without it the value would be just
    // "a" and would be accepted.
    store->setStringForKey("s", std::string("a\0b", 3));
    EXPECT_FALSE(store->hasKey(""));
    EXPECT_FALSE(store->hasKey("s"));
    // One line for each refused call. The refusals leave nothing behind that could make the flush
    // fail.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(store->flush());
}

}  // namespace
