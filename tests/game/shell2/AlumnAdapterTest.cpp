/*
 * Saves a small picture with AlumnAdapter::saveToAlumn and checks what that leaves behind: the
 * file in the gallery folder, the dialog on the scene, the calls made to the host and the log. The
 * fixture prepares a plain scene, an 8 by 6 image and an empty storage folder, and a test then
 * points the scripted host at that folder or at a spoiled one before it saves. File names come
 * from the clock, so no frames are run between a save and the working out of its expected path.
 * The success text is shared by all saves, so the fixture puts it back after each test.
 */
#include "Shell/AlumnAdapter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "Component/GridlarkHelper.h"
#include "Shell/Dialog.h"
#include "engine/io/Image.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "game/shell2/ShellTestSupport.h"
#include "support/EnginePrinters.h"
#include "support/TempDir.h"

namespace {

using vftest::ScriptedHost;
using vftest::ShellTest;
namespace fs = std::filesystem;

constexpr const char* kSaved = "Your image was saved to your Camera Roll!";
// Shown for every kind of failure below, and not changed by setSavedText.
constexpr const char* kFailed =
    "Your image was unable to be saved. Please check your device storage and try again.";

class AlumnAdapterTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_scene = runPlainScene();
        // Four bytes for each of the 8 x 6 pixels, 192 in all. The 8 by 6 size is what later tells
        // this picture from others.
        const std::vector<uint8_t> pixels(8 * 6 * 4, 200);
        m_image = new engine::Image();
        m_image->initWithRawData(pixels.data(), 8, 6, false);
        m_storage = m_env.root() / "storage";
        fs::create_directories(m_storage);
    }
    void TearDown() override {
        // The gallery's words for the tests that follow.
        AlumnAdapter::setSavedText(kSaved);
        // Balances the new in SetUp; this image is never autoreleased.
        m_image->release();
        ShellTest::TearDown();
    }

    // Looks only at the scene's direct children and returns the first dialog there, or null when
    // the save showed none or it has closed.
    Dialog* shownDialog() const {
        for (engine::Node* child : m_scene->getChildren())
            if (auto* dialog = dynamic_cast<Dialog*>(child)) return dialog;
        return nullptr;
    }
    // Reads m_storage as it stands at the call, so a test that redirects the storage must do that
    // first.
    std::string expectedPath() const {
        // The 32-bit milliseconds read unsigned: the test clock's are negative as an int.
        const auto millis = static_cast<uint32_t>(GridlarkHelper::milliSecondNow());
        // A clock value of -5 as an int, for example, gives the name 4294967291.jpg.
        return (m_storage / "Velvet Finch" / (std::to_string(millis) + ".jpg")).string();
    }

    engine::Scene* m_scene = nullptr;
    engine::Image* m_image = nullptr;
    fs::path m_storage;
};

// Reads the file unformatted, so bytes that look like white space are kept. A file that cannot be
// opened gives an empty string, so two unreadable files would compare equal; the caller first
// proves that the saved one loads.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The photo's own file is handed over already encoded: the gallery gets a copy of its bytes, and
// encodes the picture itself only when that file cannot be read.
TEST_F(AlumnAdapterTest, TheGalleryCopiesAnEncodedFileOrEncodesWhenItIsMissing) {
    ScriptedHost::get().storagePath = m_storage.string();
    // Another picture's file: a copy is told apart from a second encoding of m_image.
    const std::vector<uint8_t> other(4 * 4 * 4, 30);
    engine::Image otherImage;
    ASSERT_TRUE(otherImage.initWithRawData(other.data(), 4, 4, false));
    const std::string encoded = (m_env.root() / "photo.jpg").string();
    ASSERT_TRUE(otherImage.saveToFile(encoded, true));
    // The width tells where the gallery's file came from: 4 is the already encoded picture, 8 is
    // m_image encoded by the save itself.
    const struct {
        const char* name;
        std::string given;
        int width;  // of the picture the gallery's file holds
    } cases[] = {
        {"copied", encoded, 4}, {"missing", (m_env.root() / "gone.jpg").string(), 8}, {"none", "", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = expectedPath();
        // No frames run between the cases, so the name can repeat. A file left by the case before
        // must not pass for this one's.
        fs::remove(path);
        AlumnAdapter::saveToAlumn(m_image, c.given);
        engine::Image saved;
        ASSERT_TRUE(saved.initWithImageFile(path));
        EXPECT_EQ(saved.getWidth(), c.width);
        // JPEG is lossy, so equal bytes show a plain copy and not a picture decoded and encoded
        // again.
        if (c.width == 4) {
            EXPECT_EQ(bytesOf(path), bytesOf(encoded));
        }
    }
}

// One state of the storage and everything the player, the host and the log should see after a save
// there.
struct SaveCase {
    const char* name;
    // "ok": a writable folder; "missing": a folder that does not exist; "file": a regular file;
    // "taken": a folder where a file has the gallery folder's name; "": none
    const char* storage;
    // Whether the photo's file exists afterwards.
    bool stored;
    // The size of the dialog's panel, which differs between success and failure.
    float width, height;
    const char* text;
    const char* button;
    // Whether the host is asked to refresh the gallery. This happens after a failed write too, but
    // not without a storage path.
    bool refresh;
    const char* cause;  // what the log blames, or "" when nothing failed on the way
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class AlumnAdapterSaveTest : public AlumnAdapterTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(AlumnAdapterSaveTest, ThePlayerLearnsHowTheSaveWent) {
    const SaveCase& c = GetParam();
    const std::string kind = c.storage;
    // Never created. The save makes only its own folder and not the parents, hence "No such file
    // or directory".
    if (kind == "missing") m_storage /= "gone";
    if (kind == "file") {
        m_storage /= "plain.txt";
        std::ofstream(m_storage) << "not a folder";
    }
    // Here m_storage itself stays usable; only the folder to be made inside it is blocked.
    if (kind == "taken") std::ofstream(m_storage / "Velvet Finch") << "not a folder";
    ScriptedHost::get().storagePath = kind.empty() ? std::string() : m_storage.string();
    const std::string path = expectedPath();

    AlumnAdapter::saveToAlumn(m_image);

    // With a regular file in the middle of the path, exists() answers false and does not throw, so
    // this line serves every case.
    EXPECT_EQ(fs::exists(path), c.stored);
    // Empty for the successful save and for the one without a storage path, where no folder is
    // attempted.
    if (*c.cause) {
        EXPECT_TRUE(m_director.hasLogLine("AlumnAdapter::saveToAlumn: cannot make the folder '" +
                                          (m_storage / "Velvet Finch").string() + "': " + c.cause));
        EXPECT_FALSE(m_director.hasLogLine("Image: cannot save")) << "no write is tried without the folder";
    }
    if (c.stored) {
        engine::Image saved;
        ASSERT_TRUE(saved.initWithImageFile(path));
        EXPECT_EQ(saved.getWidth(), 8);
        EXPECT_EQ(saved.getHeight(), 6);
        // JPEG has no alpha channel, so the picture comes back without one.
        EXPECT_FALSE(saved.hasAlpha());
        EXPECT_TRUE(m_director.hasLogLine("Android: AlumnAdapter::saveToAlumn at " + path));
    }
    Dialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getPanel()->getContentSize(), engine::Size(c.width, c.height));
    EXPECT_EQ(dialog->getContentLabel()->getString(), c.text);
    EXPECT_EQ(dialog->getNegativeButton(), nullptr);
    const auto& children = dialog->getPositiveButton()->getChildren();
    // The caption is one of several possible children of the button, so it is picked out by type.
    std::string caption;
    for (engine::Node* child : children)
        if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label->getString();
    EXPECT_EQ(caption, c.button);
    EXPECT_EQ(ScriptedHost::get().count("refreshDCIM:" + path), c.refresh ? 1u : 0u);
    // The total as well as the count by path: nothing else may be asked of the host.
    EXPECT_EQ(ScriptedHost::get().calls.size(), c.refresh ? 1u : 0u);

    // Lets the panel finish growing, so the button is in its final place when its position is
    // worked out.
    m_director.runSeconds(0.5);
    // The point lies 5 units in from the button's own corner, turned into screen coordinates.
    m_director.tap(dialog->getPositiveButton()->convertToWorldSpace(engine::Vec2(5, 5)));
    // Longer than the dialog's closing animation of a quarter of a second.
    m_director.runSeconds(0.3);
    EXPECT_EQ(shownDialog(), nullptr) << "the button only closes it";
}

INSTANTIATE_TEST_SUITE_P(Storages, AlumnAdapterSaveTest,
                         ::testing::Values(SaveCase{"Saved", "ok", true, 580, 450, kSaved, "", true, ""},
                                           SaveCase{"Unwritable", "missing", false, 650, 400, kFailed, "OK",
                                                    true, "No such file or directory"},
                                           SaveCase{"StorageIsAFile", "file", false, 650, 400, kFailed, "OK",
                                                    true, "Not a directory"},
                                           SaveCase{"FolderNameTaken", "taken", false, 650, 400, kFailed,
                                                    "OK", true, "a file of that name is in the way"},
                                           SaveCase{"NoStoragePath", "", false, 650, 400, kFailed, "OK",
                                                    false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A umask and the folder mode it leaves of 0777: 027 takes away group write and everything for
// others, which gives 0750.
struct UmaskCase {
    mode_t umask;
    fs::perms folder;
};

void PrintTo(const UmaskCase& c, std::ostream* out) {
    *out << "umask 0" << std::oct << c.umask;
}

class AlumnAdapterUmaskTest : public AlumnAdapterTest, public ::testing::WithParamInterface<UmaskCase> {};

TEST_P(AlumnAdapterUmaskTest, TheFolderIsMadeWithThePlayersUmask) {
    ScriptedHost::get().storagePath = m_storage.string();
    // The umask belongs to the whole process, so it must be put back before the test ends.
    const mode_t previous = ::umask(GetParam().umask);
    AlumnAdapter::saveToAlumn(m_image);
    // There is no call that only reads the umask. Restoring the old one returns the current one,
    // which shows that the save left it alone.
    EXPECT_EQ(::umask(previous), GetParam().umask) << "the umask comes back";
    // The mask drops the set-ID and sticky bits, which the folder may inherit from its parent.
    EXPECT_EQ(fs::status(m_storage / "Velvet Finch").permissions() & fs::perms::all, GetParam().folder);

    // Names are made of milliseconds, so the second save is set apart from the first. Its dialog
    // does not appear while the first is up, but the photo is still stored.
    m_director.runSeconds(0.5);
    AlumnAdapter::saveToAlumn(m_image);  // the folder exists already
    EXPECT_TRUE(fs::exists(expectedPath()));
}

INSTANTIATE_TEST_SUITE_P(Umasks, AlumnAdapterUmaskTest,
                         ::testing::Values(UmaskCase{022, fs::perms(0755)}, UmaskCase{077, fs::perms(0700)},
                                           UmaskCase{027, fs::perms(0750)}));

// A link planted where the photo or its part file goes: the file it points to stays as it was, and
// the photo is a picture of its own.
struct PlantedLinkCase {
    const char* name;
    // Empty puts the link at the photo's own path; ".part" puts it where the part file goes.
    const char* suffix;  // after the photo's path
    // Whether the link points to a file that does not exist, which a write through it would
    // create.
    bool dangling;
};

void PrintTo(const PlantedLinkCase& c, std::ostream* out) {
    *out << c.name;
}

class AlumnAdapterPlantedLinkTest : public AlumnAdapterTest,
                                    public ::testing::WithParamInterface<PlantedLinkCase> {};

TEST_P(AlumnAdapterPlantedLinkTest, ThePhotoIsNeverWrittenThroughALink) {
    ScriptedHost::get().storagePath = m_storage.string();
    // Made ahead of the save, because the link needs a folder to lie in.
    fs::create_directories(m_storage / "Velvet Finch");
    const fs::path target = m_env.root() / "outside.txt";
    if (!GetParam().dangling) std::ofstream(target) << "not a photo";
    const std::string path = expectedPath();
    fs::create_symlink(target, path + GetParam().suffix);

    AlumnAdapter::saveToAlumn(m_image);

    if (GetParam().dangling)
        EXPECT_FALSE(fs::exists(target));
    else
        EXPECT_EQ(vftest::readText(target), "not a photo");
    // symlink_status does not follow links, so a link still standing at the photo's path fails
    // here even if it leads to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), 8);
    Dialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Your image was saved to your Camera Roll!");
}

INSTANTIATE_TEST_SUITE_P(Names, AlumnAdapterPlantedLinkTest,
                         ::testing::Values(PlantedLinkCase{"PartFileToAFile", ".part", false},
                                           PlantedLinkCase{"PartFileDangling", ".part", true},
                                           PlantedLinkCase{"PhotoToAFile", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlumnAdapterTest, SavingWhileADialogIsUpStoresThePhotoButShowsNothing) {
    // Only one dialog can be up at a time, so this one keeps the save from showing its own.
    Dialog* other = Dialog::create(engine::Size(300, 200), nullptr, 1);
    m_scene->addChild(other, 9999);
    ScriptedHost::get().storagePath = m_storage.string();
    const std::string path = expectedPath();

    AlumnAdapter::saveToAlumn(m_image);
    EXPECT_TRUE(fs::exists(path));
    size_t dialogs = 0;
    for (engine::Node* child : m_scene->getChildren())
        dialogs += dynamic_cast<Dialog*>(child) ? 1 : 0;
    EXPECT_EQ(dialogs, 1u);
    // The gallery is refreshed even though the player is told nothing.
    EXPECT_EQ(ScriptedHost::get().count("refreshDCIM:" + path), 1u);
    other->removeFromParent();
}

// A host whose photo is not put in a gallery (the browser downloads it) words the success its own
// way; the failure keeps the storage advice.
TEST_F(AlumnAdapterTest, AHostMayWordTheSuccessItsOwnWay) {
    constexpr const char* kDownloaded = "Your picture was downloaded!";
    AlumnAdapter::setSavedText(kDownloaded);
    ScriptedHost::get().storagePath = m_storage.string();
    AlumnAdapter::saveToAlumn(m_image);
    Dialog* saved = shownDialog();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getContentLabel()->getString(), kDownloaded);
    // Left in place, this dialog would keep the failure below from being shown.
    saved->removeFromParent();

    // This folder is never made, so the save fails.
    ScriptedHost::get().storagePath = (m_storage / "missing").string();
    AlumnAdapter::saveToAlumn(m_image);
    Dialog* failed = shownDialog();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getContentLabel()->getString(), kFailed);
}

}  // namespace
