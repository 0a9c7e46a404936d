/*
 * Checks engine::KeyValueStore, which keeps typed values in memory and writes them to a settings
 * file on flush. Most tests set values, flush, reopen the same file and read the values back, so
 * that the answers come from disk. Others damage, remove or block the files around the settings
 * file to check recovery and failed writes. The store and FileUtils are shared instances, so the
 * fixture gives the store a scratch file and resets both afterwards.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

#include "TestHelpers.h"
#include "engine/io/FileUtils.h"

namespace {

using engine::KeyValueStore;
using events_test::LogCapture;
using events_test::readFile;
using events_test::ScratchDir;

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override { store->setFilePath(file); }
    void TearDown() override {
        // An empty path selects the default file in the writable folder. Both settings are reset
        // because they would otherwise reach later tests.
        store->setFilePath("");
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // Drops the values in memory and reads the file back.
    void reopen() { store->setFilePath(file); }

    KeyValueStore* store = KeyValueStore::getInstance();
    ScratchDir scratch;
    // Built from scratch, so it has to be declared after it: members are initialised in
    // declaration order.
    std::string file = scratch.path("settings.xml");
};

TEST_F(KeyValueStoreTest, EveryTypeSurvivesAFlush) {
    store->setBoolForKey("sound", true);
    store->setBoolForKey("isFirstPlay", false);
    // This is INT_MIN, written as a subtraction because 2147483648 does not fit in a 32-bit int
    // and the minus sign is not part of the literal.
    store->setIntegerForKey("DogLifeCount", -2147483647 - 1);
    // Neither 0.1f nor the third below is exact in binary, so the file needs enough digits (9 for
    // a float, 17 for a double) for the exact comparisons after reopening.
    store->setFloatForKey("CurrentWaitPercent", 0.1f);
    store->setDoubleForKey("DogWaitTime", 1.0 / 3.0);
    store->setStringForKey("name", "a");
    // Keys are written as attribute values, so quotes and angle brackets in them have to be
    // escaped as well.
    store->setStringForKey("<odd key & \"quotes\">", "x");
    ASSERT_TRUE(store->flush());

    reopen();
    EXPECT_TRUE(store->getBoolForKey("sound"));
    // The default is the opposite of the stored value, so a lost entry would show.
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
    // The default is not one of the tested values, so a lost entry cannot pass as a round trip.
    const float back = store->getFloatForKey("f", 42.f);
    // Bytes are compared because == treats -0.f and 0.f as equal.
    EXPECT_EQ(std::memcmp(&back, &GetParam(), sizeof back), 0) << back;
}

// 16777217 is 2^24 + 1, which a float cannot hold, so the stored value is already 16777216. The
// smallest denormal would be lost if tiny values were read as zero, and infinity needs a text form
// that the reader accepts.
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
    // The default differs from every case, so Empty also proves that a stored empty string is not
    // taken for an absent key.
    EXPECT_EQ(store->getStringForKey("s", "default"), GetParam().value);
}

// The space cases fail if text is trimmed. The literal &amp; has to come back as five characters,
// not as one. XML readers turn a raw \r\n into \n, and XML 1.0 does not allow \x01 at all, so
// these need an escape of their own.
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

    // The removal has to hold in the written file too, not just in memory.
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
    // The fraction is cut off towards zero: -2.75 gives -2, not -3.
    EXPECT_EQ(store->getIntegerForKey("float"), -2);
    EXPECT_TRUE(store->getBoolForKey("float"));
    // Values beyond the range of int are clamped. A plain cast of 1e300 would be undefined
    // behaviour.
    EXPECT_EQ(store->getIntegerForKey("huge"), INT_MAX);
    EXPECT_EQ(store->getFloatForKey("huge"), std::numeric_limits<float>::infinity());
    // NaN has no integer counterpart, so the default is returned.
    EXPECT_EQ(store->getIntegerForKey("nan", 5), 5);
    EXPECT_EQ(store->getIntegerForKey("bool"), 1);
    // Text is not parsed, even if it looks like a number, and below a number is not turned into
    // text.
    EXPECT_EQ(store->getIntegerForKey("text", -1), -1);
    EXPECT_EQ(store->getStringForKey("int", "d"), "d");
}

TEST_F(KeyValueStoreTest, ATornMainFileFallsBackToTheLastGoodOne) {
    store->setIntegerForKey("level", 1);
    ASSERT_TRUE(store->flush());
    // The second flush keeps the file of the first as the backup, which is where level 1 comes
    // from later.
    store->setIntegerForKey("level", 2);
    ASSERT_TRUE(store->flush());
    const std::string written = readFile(file);
    // Half the file lacks the closing tags, so it cannot be read as a whole.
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
    // A temporary file cut off in mid-attribute must not be read in place of the backup.
    scratch.write("settings.xml.tmp", "<settings><entry key=\"who\" type=\"str");

    reopen();
    EXPECT_EQ(store->getStringForKey("who"), "dog");
    store->setStringForKey("who", "thief");
    // This flush has no main file to keep as a backup and finds an old temporary file in its way;
    // it has to succeed and leave no temporary file behind.
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_EQ(store->getStringForKey("who"), "thief");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST_F(KeyValueStoreTest, ACorruptFileIsLoggedKeptAsideAndReadAsEmpty) {
    // The markup is well formed, but "maybe" is not a bool, so a bad value alone makes the file
    // corrupt.
    const std::string garbage = "<settings><entry key=\"sound\" type=\"bool\">maybe</entry></settings>";
    scratch.write("settings.xml", garbage);

    LogCapture log;
    reopen();
    EXPECT_FALSE(store->hasKey("sound"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file), std::string::npos);
    EXPECT_EQ(readFile(file + ".corrupt"), garbage);
    // The bad file is moved, not copied, so the next flush starts with a free path.
    EXPECT_FALSE(std::filesystem::exists(file));

    store->setBoolForKey("sound", true);
    ASSERT_TRUE(store->flush());
    reopen();
    EXPECT_TRUE(store->getBoolForKey("sound"));
}

class UnwritableFolderTest : public KeyValueStoreTest, public testing::WithParamInterface<const char*> {};

TEST_P(UnwritableFolderTest, FailedFlushLogsAndKeepsTheValues) {
    // With a regular file called plain, plain/settings.xml can never be created. The other path
    // fails because flush does not create the missing folder.
    scratch.write("plain", "not a folder");
    const std::string path = scratch.path(GetParam());
    store->setFilePath(path);
    store->setIntegerForKey("DogWaitTotalCount", 4);

    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.contains(path));
    EXPECT_EQ(store->getIntegerForKey("DogWaitTotalCount"), 4);
}

INSTANTIATE_TEST_SUITE_P(Paths, UnwritableFolderTest,
                         testing::Values("missing/settings.xml", "plain/settings.xml"));

TEST_F(KeyValueStoreTest, FailedFlushLeavesTheOldFileIntact) {
    store->setIntegerForKey("score", 1);
    ASSERT_TRUE(store->flush());
    const std::string before = readFile(file);
    // A folder of that name stops the write before the main file is touched.
    std::filesystem::create_directory(file + ".tmp");  // the temporary file cannot be made

    store->setIntegerForKey("score", 2);
    LogCapture log;
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(store->getIntegerForKey("score"), 2);
    // Reopening drops the unsaved 2 and brings back the 1 on disk.
    reopen();
    EXPECT_EQ(store->getIntegerForKey("score"), 1);
}

TEST_F(KeyValueStoreTest, DefaultFileLivesInTheWritableFolder) {
    engine::FileUtils::getInstance()->setWritablePath(scratch.path("writable"));
    store->setFilePath("");
    EXPECT_EQ(store->getFilePath(), scratch.path("writable") + "/settings.xml");
    store->setBoolForKey("KIsNotFirstPlay", true);
    // The test does not create the folder itself; it relies on FileUtils having made it.
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(std::filesystem::exists(scratch.path("writable/settings.xml")));
}

TEST_F(KeyValueStoreTest, EmptyKeysAndStringsWithNulAreRefused) {
    LogCapture log;
    store->setIntegerForKey("", 1);
    // The length of 3 keeps the NUL inside the string.
    store->setStringForKey("s", std::string("a\0b", 3));
    EXPECT_FALSE(store->hasKey(""));
    EXPECT_FALSE(store->hasKey("s"));
    // One message for each refused set; asking for the keys logs nothing.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(store->flush());
}

}  // namespace
