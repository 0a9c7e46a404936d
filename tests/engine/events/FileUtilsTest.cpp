/*
 * Checks file lookup, reading and folder creation against real files in a scratch folder that is
 * fresh for each test. The fixture points the shared FileUtils instance at a "res" root with two
 * search paths, and the tests plant files, ask for names and compare the full paths that come
 * back. Lookup order, refused names and cached results are covered first, then whole-file reads,
 * the size cap and the writable folder. Expected failures are also checked through captured log
 * lines.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "TestHelpers.h"

namespace {

using engine::FileUtils;
using events_test::LogCapture;
using events_test::ScratchDir;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // Nothing is created here: "res" and the folders below it come into being when a test
        // writes a file into them.
        files->setResourceRoot(scratch.path("res"));
        files->setSearchPaths({"first", "second"});
    }
    // The instance lives as long as the process, so settings left here would send the next test to
    // a scratch folder that is gone.
    void TearDown() override {
        files->setResourceRoot("");
        files->setSearchPaths({});
        files->setWritablePath("");
    }

    FileUtils* files = FileUtils::getInstance();
    ScratchDir scratch;
};

struct LookupCase {
    // Also used as the test's name, where GoogleTest accepts only letters, digits and underscores
    // and wants no duplicates.
    const char* label;
    std::vector<std::string> present;  // files under the scratch folder
    std::string expected;              // relative to the scratch folder, "" for no match
};

// Names the case in test listings.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.label;
}

class FileLookupTest : public FileUtilsTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(FileLookupTest, FirstExistingRegularFileWins) {
    const LookupCase& c = GetParam();
    for (const auto& file : c.present)
        scratch.write(file, file);
    const std::string found = files->fullPathForFilename("UI/home.png");
    // A miss needs its own branch, because joining an empty name to the scratch folder would not
    // give the empty string a miss returns.
    EXPECT_EQ(found, c.expected.empty() ? "" : scratch.path(c.expected));
    // Asked after the plain lookup, so both ways in must agree, for a hit and for a miss.
    EXPECT_EQ(files->cachedFullPath("UI/home.png"), found);
}

// In FoldersDoNotCount, writing "res/UI/home.png/inside" makes home.png itself a folder. The root
// comes first in the order but holds no regular file of that name, so the search must go on to
// "second". Nowhere has a file with the right ending, but in a folder that is not searched.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileLookupTest,
    testing::Values(LookupCase{"RootBeforeSearchPaths",
                               {"res/UI/home.png", "res/first/UI/home.png", "res/second/UI/home.png"},
                               "res/UI/home.png"},
                    LookupCase{"SearchPathsInOrder",
                               {"res/second/UI/home.png", "res/first/UI/home.png"},
                               "res/first/UI/home.png"},
                    LookupCase{"LastSearchPath", {"res/second/UI/home.png"}, "res/second/UI/home.png"},
                    LookupCase{"FoldersDoNotCount",
                               {"res/UI/home.png/inside", "res/second/UI/home.png"},
                               "res/second/UI/home.png"},
                    LookupCase{"Nowhere", {"res/UI/other.png", "elsewhere/UI/home.png"}, ""}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

TEST_F(FileUtilsTest, AbsoluteNamesAndSearchPathsAreUsedAsTheyAre) {
    const std::string outside = scratch.write("outside/Particle/snow.plist", "x");
    EXPECT_EQ(files->fullPathForFilename(outside), outside);
    EXPECT_EQ(files->fullPathForFilename(scratch.path("outside/missing.plist")), "");

    // An absolute search path must not be joined to the resource root, or this folder would be
    // looked for below "res".
    files->addSearchPath(scratch.path("outside"));
    EXPECT_EQ(files->fullPathForFilename("Particle/snow.plist"), outside);
    EXPECT_TRUE(files->isFileExist("Particle/snow.plist"));
    EXPECT_TRUE(files->isFileExist(outside));
    EXPECT_FALSE(files->isFileExist(scratch.path("outside/Particle")));
}

TEST_F(FileUtilsTest, SearchPathChangesDropCachedHits) {
    scratch.write("res/first/a.png", "1");
    const std::string second = scratch.write("res/second/a.png", "2");
    EXPECT_EQ(files->fullPathForFilename("a.png"), scratch.path("res/first/a.png"));
    // The copy in "first" still exists on disk, so a result kept from the lookup above would look
    // valid and still be wrong.
    files->setSearchPaths({"second"});
    EXPECT_EQ(files->fullPathForFilename("a.png"), second);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"second"}));
}

// Names come as views, often into longer text: only the viewed part counts, for relative and absolute
// names alike. Absolute names are checked every time, so a file that went is no longer found.
TEST_F(FileUtilsTest, ViewsAreLookedUpByTheirOwnCharactersOnly) {
    const std::string home = scratch.write("res/first/UI/home.png", "h");
    const std::string text = "UI/home.png.bak";
    // The first 11 characters are exactly "UI/home.png". With 10 the name is "UI/home.pn", which
    // does not exist. Code that read on to the end of the text would look for "UI/home.png.bak" in
    // both cases.
    EXPECT_EQ(files->cachedFullPath(std::string_view(text).substr(0, 11)), home);
    EXPECT_EQ(files->cachedFullPath(std::string_view(text).substr(0, 10)), "");

    const std::string outside = scratch.write("outside/a-longer-name-than-fifteen.plist", "x");
    const std::string longer = outside + ".old";
    EXPECT_EQ(files->cachedFullPath(std::string_view(longer).substr(0, outside.size())), outside);
    // The path was found just before, so a remembered hit would still return it. Both calls below
    // must look at the disk again.
    std::filesystem::remove(outside);
    EXPECT_EQ(files->cachedFullPath(outside), "");
    EXPECT_FALSE(files->isFileExist(outside));
}

TEST_F(FileUtilsTest, ACachedPathStaysValidWhileOtherNamesAreLookedUp) {
    const std::string home = scratch.write("res/UI/home.png", "h");
    // Holds a reference, not a copy. The 200 lookups that follow, half of them hits and half
    // misses, give the cache every chance to grow and move its entries. The last check compares
    // addresses, since an equal string elsewhere would not prove that the reference stayed valid.
    const std::string& cached = files->cachedFullPath("UI/home.png");
    for (int i = 0; i < 200; ++i) {
        const std::string name = "UI/picture-number-" + std::to_string(i) + ".png";
        if (i % 2 == 0) scratch.write("res/" + name, "p");
        EXPECT_EQ(files->cachedFullPath(name).empty(), i % 2 != 0) << name;
    }
    EXPECT_EQ(cached, home);
    EXPECT_EQ(&files->cachedFullPath("UI/home.png"), &cached);
}

struct EscapeCase {
    const char* label;
    const char* name;
    bool refused;
};

// Names the case in test listings.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.label;
}

class FileEscapeTest : public FileUtilsTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(FileEscapeTest, NamesClimbingOutOfTheResourceFoldersAreRefused) {
    // A file waits at each place the names can lead to: above the root, in the root and in the
    // first search path. An empty result therefore means a refusal and not a missing file. From
    // "first", "../secret.txt" would even land inside the root, and it is refused all the same.
    scratch.write("secret.txt", "s");
    scratch.write("res/secret.txt", "s");
    scratch.write("res/first/secret.txt", "s");
    LogCapture log;
    const std::string found = files->fullPathForFilename(GetParam().name);
    EXPECT_EQ(found.empty(), GetParam().refused) << found;
    EXPECT_EQ(log.contains(GetParam().name), GetParam().refused);
}

// What counts is whether the depth ever falls below the start. "first/../../secret.txt" goes to 1,
// 0 and then -1, so it is refused, while "first/../secret.txt" goes to 1 and back to 0 and is
// found.
INSTANTIATE_TEST_SUITE_P(Names, FileEscapeTest,
                         testing::Values(EscapeCase{"ParentOfRoot", "../secret.txt", true},
                                         EscapeCase{"TwoUpFromOneDown", "first/../../secret.txt", true},
                                         EscapeCase{"DotThenParent", "./../secret.txt", true},
                                         EscapeCase{"DownAndBack", "first/../secret.txt", false},
                                         EscapeCase{"DotsAndDoubleSlashes", "./first//secret.txt", false}),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsUnreadableOnes) {
    // The explicit length keeps the zero byte and the 7 bytes after it. Built from the literal
    // alone, the string would end after "PNG".
    const std::string bytes("PNG\0\x01\xff tail", 11);
    const std::string path = scratch.write("res/first/blob.bin", bytes);
    // Starts with two bytes in it, to show that a read replaces the contents and does not append
    // to them.
    std::vector<uint8_t> data{9, 9};
    ASSERT_TRUE(files->getFileData("blob.bin", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getStringFromFile(path), bytes);

    LogCapture log;
    EXPECT_FALSE(files->getFileData("nothing.bin", data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(files->getFileData(scratch.path("res/first"), data));
    EXPECT_EQ(files->getStringFromFile("nothing.txt"), "");
    // One line for each of the three failures: a missing file, a folder, and a missing file read
    // as a string.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("nothing.bin"));
}

TEST_F(FileUtilsTest, DataIsReadByCapAndAFullPathFoundUnderARelativeRootStillReadsIt) {
    const std::string path = scratch.write("res/first/blob.bin", "twelve bytes");
    std::vector<uint8_t> data;
    // The file is 12 bytes long, so a cap of 12 lets it through and 11 refuses it: the cap is the
    // largest size allowed.
    ASSERT_TRUE(files->getFileData("blob.bin", data, 12));
    LogCapture log;
    EXPECT_FALSE(files->getFileData("blob.bin", data, 11));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(log.countWith(path, "too large"), 1u) << testing::PrintToString(log.lines());

    // A pack given as "res" from its own folder: the full path handed out must name the file from
    // anywhere, as the loaders pass it back in.
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process. The results are stored and the old folder
    // is put back before anything is checked, so a failure cannot leave later tests running in the
    // scratch folder.
    std::filesystem::current_path(scratch.path());
    files->setResourceRoot("res");
    const std::string full = files->fullPathForFilename("blob.bin");
    const bool read = files->getFileData(full, data);
    std::filesystem::current_path(before);
    EXPECT_TRUE(read) << full;
    EXPECT_EQ(std::filesystem::path(full), std::filesystem::path(path));
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndIsCreated) {
    // Given without a slash and with two folder levels that do not exist yet.
    files->setWritablePath(scratch.path("data/velvet"));
    const std::string writable = files->getWritablePath();
    EXPECT_EQ(writable, scratch.path("data/velvet") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(writable));
}

TEST_F(FileUtilsTest, CreatesNestedFoldersAndFailsUnderARegularFile) {
    EXPECT_TRUE(files->createDirectory(scratch.path("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path("a/b/c")));
    // A folder that is already there counts as success.
    EXPECT_TRUE(files->createDirectory(scratch.path("a/b/c")));

    scratch.write("plain", "x");
    LogCapture log;
    EXPECT_FALSE(files->createDirectory(scratch.path("plain/sub")));
    EXPECT_TRUE(log.contains("plain/sub"));
}

}  // namespace
