// Loading particle descriptions: real editor files, the game's pack, texture lookup and bad input.
#include <limits>

#include "ParticleTestSupport.h"
#include "engine/io/FileLimits.h"
#include "fuzz/FuzzPacking.h"

namespace particles_test {
namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;

// Checks a loaded system against numbers read straight from the plist, so a mistake in the
// particle loader cannot hide in both sides. The ASSERTs only leave this helper, not the calling
// test, so a caller that goes on to use `system` must check it for null itself.
void expectLoaded(ParticleSystem* system, const std::filesystem::path& plist, const LogLines& log) {
    ASSERT_NE(system, nullptr) << log.all();
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_GT(system->getTexture()->getPixelsWide(), 0);
    EXPECT_EQ(log.count("cannot load"), 0u) << log.all();

    const double max = rawNumber(plist, "maxParticles", 0);
    const double life = rawNumber(plist, "particleLifespan", 0);
    EXPECT_EQ(system->getTotalParticles(), static_cast<int>(max));
    // The rate is what keeps the system full: 20 particles living 0.5 s need 40 per second. A
    // lifespan of zero would divide by zero, and the loader is expected to give infinity there.
    if (life > 0)
        EXPECT_NEAR(system->getEmissionRate(), max / life, 1e-3 * max / life);
    else
        EXPECT_TRUE(std::isinf(system->getEmissionRate()));
    // Type 1 is radius mode; a missing key falls back to 0, which is gravity mode.
    EXPECT_EQ(system->getConfig().mode == ParticleConfig::Mode::Radius,
              rawNumber(plist, "emitterType", 0) == 1);
    EXPECT_EQ(system->getBlendFunc().src, static_cast<uint32_t>(rawNumber(plist, "blendFuncSource", -1)));
    EXPECT_EQ(system->getBlendFunc().dst,
              static_cast<uint32_t>(rawNumber(plist, "blendFuncDestination", -1)));
    EXPECT_FLOAT_EQ(system->getPosVar().y,
                    static_cast<float>(rawNumber(plist, "sourcePositionVariancey", 0)));
}

class SharedDescription : public testing::TestWithParam<std::string> {};

TEST_P(SharedDescription, LoadsWithItsTexture) {
    // An absent or empty folder yields one placeholder name instead of no tests at all, and this
    // line turns that name into a failure.
    VF_FAIL_IF_MISSING(GetParam(), sharedParticles());
    // Must come before create(), which looks names up under this root, and must outlive every use
    // of the system, since its destructor clears the engine's stage.
    ResourceRoot root(sharedParticles());
    LogLines log;
    ParticleSystem* system = ParticleSystem::create(GetParam());
    expectLoaded(system, sharedParticles() / GetParam(), log);
    // The helper's ASSERTs have already reported a null system; without this return the lines
    // below would dereference it.
    if (!system) return;
    // An embedded picture has no file to reload from, so it must keep its pixels.
    engine::PlistValue root_;
    ASSERT_TRUE(engine::loadPlistFile((sharedParticles() / GetParam()).string(), root_));
    // An empty string counts as not embedded, as in descriptionWith(), which writes the key with
    // no content.
    const bool embedded = !root_.find("textureImageData")->asString().empty();
    // A texture has exactly one source to reload from: kept pixels if the picture was embedded, a
    // file path if it was not.
    EXPECT_EQ(system->getTexture()->getKeptImage() != nullptr, embedded);
    EXPECT_EQ(system->getTexture()->getSourcePath().empty(), embedded);
}

// The folder is listed when gtest registers the tests, before any of them runs, so each plist
// becomes a test of its own and a new file needs no change here.
INSTANTIATE_TEST_SUITE_P(Files, SharedDescription, testing::ValuesIn(plistsIn(sharedParticles())), paramName);

class PackDescription : public testing::TestWithParam<std::string> {};

TEST_P(PackDescription, LoadsWithItsTexture) {
    VF_FAIL_IF_MISSING(GetParam(), packRoot() / "Particle");
    // The root is the pack itself, not its Particle folder, so names carry the "Particle/" prefix
    // and textures are looked up from a subfolder.
    ResourceRoot root(packRoot());
    LogLines log;
    expectLoaded(ParticleSystem::create("Particle/" + GetParam()), packRoot() / "Particle" / GetParam(), log);
}

INSTANTIATE_TEST_SUITE_P(Files, PackDescription, testing::ValuesIn(plistsIn(packRoot() / "Particle")),
                         paramName);

TEST(ParticleTextureLookup, PrefersThePictureBesideThePlistThenSearchesFileUtils) {
    // Declared before the ResourceRoot, so it is destroyed after it: the engine lets go of its
    // textures before the folder is deleted.
    TempFolder folder("lookup");
    // The two pictures share a name and differ only in width, 4 in the root and 2 beside
    // near/fx.plist, so the width tells which one was loaded.
    writePicture(folder.path() / "spark.png", 4);
    writePicture(folder.path() / "near" / "spark.png", 2);
    folder.write("near/fx.plist", descriptionWith());
    // Has no picture beside it, so the lookup must fall back to the one in the resource root.
    folder.write("far/fx.plist", descriptionWith());
    ResourceRoot root(folder.path());

    ParticleSystem* near = ParticleSystem::create("near/fx.plist");
    ParticleSystem* far = ParticleSystem::create("far/fx.plist");
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(near->getTexture()->getPixelsWide(), 2);
    EXPECT_EQ(far->getTexture()->getPixelsWide(), 4);
}

// --- embedded pictures ---

using vf::fuzz::base64;

// Adds a check to the fuzz helper of the same name. It is EXPECT because ASSERT cannot be used in
// a function that returns a value.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& in, int windowBits) {
    std::vector<uint8_t> out = vf::fuzz::deflate(in, windowBits);
    EXPECT_FALSE(out.empty());
    return out;
}

enum class Packing { Raw, Zlib, Gzip };
void PrintTo(const Packing& c, std::ostream* os) {
    *os << (c == Packing::Raw ? "Raw" : c == Packing::Zlib ? "Zlib" : "Gzip");
}

class EmbeddedPicture : public testing::TestWithParam<Packing> {};

TEST_P(EmbeddedPicture, IsDecodedInsteadOfTheFile) {
    // The 3 x 5 size differs from the 4 x 4 spark.png and is not square, so neither the wrong
    // picture nor swapped sides can pass.
    std::vector<uint8_t> rgba(3 * 5 * 4, 200);
    engine::Image image;
    image.initWithRawData(rgba.data(), 3, 5, false);
    std::vector<uint8_t> png;
    ASSERT_TRUE(image.encodePng(png, true));
    // By zlib's convention 15 window bits write a zlib header, and adding 16, which gives 31,
    // writes a gzip header instead.
    const std::vector<uint8_t> packed =
        GetParam() == Packing::Raw ? png : deflate(png, GetParam() == Packing::Zlib ? 15 : 31);

    TempFolder folder("embedded");
    // The description still names this file, and it is readable, so a width of 4 would mean that
    // the file won over the embedded data.
    writePicture(folder.path() / "spark.png", 4);
    folder.write("fx.plist",
                 descriptionWith({{"textureImageData", "<string>" + base64(packed) + "</string>"}}));
    ResourceRoot root(folder.path());
    ParticleSystem* system = ParticleSystem::create("fx.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 5);
}

INSTANTIATE_TEST_SUITE_P(Packings, EmbeddedPicture,
                         testing::Values(Packing::Raw, Packing::Zlib, Packing::Gzip));

// --- bad input ---

struct BadCase {
    // Doubles as the test name, so it must be unique and hold only letters and digits.
    const char* label;
    std::string text;    // written as "fx.plist"; empty: no file at all
    // Left empty where only the common start of the line is checked, as for the two texts that are
    // not well-formed XML.
    const char* reason;  // part of the log line
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.label;
}

// Cutting the text in half leaves the dictionary and the plist element unclosed.
std::string truncatedDescription() {
    const std::string whole = descriptionWith();
    return whole.substr(0, whole.size() / 2);
}

// Apart from the cases that replace or cut the whole text, each one takes the valid description
// and spoils a single key, so the logged reason can only come from that key. Mapping a key to ""
// drops it from the file, which is how the "No..." cases are made.
std::vector<BadCase> badCases() {
    return {
        {"Missing", "", "file not found"},
        {"TruncatedXml", truncatedDescription(), ""},
        {"NotXml", "just some text", ""},
        {"NotADictionary", "<plist version=\"1.0\"><array/></plist>", "not a dictionary"},
        {"NonNumericString", descriptionWith({{"speed", "<string>fast</string>"}}),
         "'speed' is not a number"},
        {"NonNumericReal", descriptionWith({{"angle", "<real>north</real>"}}), "north"},
        {"OutOfRange", descriptionWith({{"speed", "<real>1e30</real>"}}), "'speed' is out of range"},
        {"NoMaxParticles", descriptionWith({{"maxParticles", ""}}), "'maxParticles' is missing"},
        {"ZeroMaxParticles", descriptionWith({{"maxParticles", "<real>0</real>"}}), "at least 1"},
        {"NegativeMaxParticles", descriptionWith({{"maxParticles", "<real>-5</real>"}}), "at least 1"},
        {"UnknownEmitter", descriptionWith({{"emitterType", "<real>2</real>"}}), "'emitterType'"},
        {"NegativeBlend", descriptionWith({{"blendFuncSource", "<real>-3</real>"}}), "'blendFuncSource'"},
        {"FractionalBlend", descriptionWith({{"blendFuncDestination", "<real>1.5</real>"}}),
         "GL blend factor"},
        {"NoTexture", descriptionWith({{"textureFileName", ""}}), "no texture"},
        {"MissingTexture", descriptionWith({{"textureFileName", "<string>nothere.png</string>"}}),
         "texture 'nothere.png' not found"},
        {"CorruptTexture", descriptionWith({{"textureFileName", "<string>junk.png</string>"}}),
         "texture 'junk.png' cannot be decoded"},
        {"BadBase64", descriptionWith({{"textureImageData", "<string>@@@@</string>"}}), "not valid base64"},
        {"CorruptGzip", descriptionWith({{"textureImageData", "<string>H4sIAAAAAAAA</string>"}}),
         "cannot be inflated"},
        {"EmbeddedNotAPicture", descriptionWith({{"textureImageData", "<string>aGVsbG8gd29ybGQ=</string>"}}),
         "not a readable picture"},
    };
}

class BadDescription : public testing::TestWithParam<BadCase> {};

TEST_P(BadDescription, FailsWithOneLineNamingTheFile) {
    TempFolder folder("bad");
    // Present in every case, so a missing picture cannot be the cause of failure unless the case
    // names another file.
    writePicture(folder.path() / "spark.png", 4);
    folder.write("junk.png", "not a picture");
    // The Missing case has no text, so no plist is written and the file lookup itself has to fail.
    if (!GetParam().text.empty()) folder.write("fx.plist", GetParam().text);
    ResourceRoot root(folder.path());
    LogLines log;
    EXPECT_EQ(ParticleSystem::create("fx.plist"), nullptr);
    // First exactly one line from the loader, then that same line must hold both the file name and
    // the reason: a failure is neither silent nor reported twice.
    EXPECT_EQ(log.count("ParticleSystem"), 1u) << log.all();
    EXPECT_EQ(log.countWith("ParticleSystem: cannot load 'fx.plist': ", GetParam().reason), 1u) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDescription, testing::ValuesIn(badCases()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.label; });

// --- files that must not be read ---

// A texture name that leads out of the pack is refused before anything is opened: a real picture
// waits outside, and an effect that loads has read it.
class TextureOutsideThePack : public testing::TestWithParam<std::string> {};

TEST_P(TextureOutsideThePack, IsRefusedBeforeItIsOpened) {
    TempFolder folder("outside");
    writePicture(folder.path() / "outside.png", 4);
    // The resource root is this subfolder, so outside.png lies one level above the pack.
    const std::filesystem::path pack = folder.path() / "pack";
    std::string name = GetParam();
    // The temporary folder is known only at run time, so the parameter is a marker that is
    // replaced here by the real full path.
    if (name == "absolute") name = (folder.path() / "outside.png").string();
    folder.write("pack/Particle/fx.plist",
                 descriptionWith({{"textureFileName", "<string>" + name + "</string>"}}));
    ResourceRoot root(pack);
    LogLines log;
    EXPECT_EQ(ParticleSystem::create("Particle/fx.plist"), nullptr);
    EXPECT_EQ(log.countWith("cannot load 'Particle/fx.plist'", "lies outside the pack"), 1u) << log.all();
    // A refusal that came after a failed decode would leave a line from the image code.
    EXPECT_EQ(log.count("Image:"), 0u) << "nothing was opened: " << log.all();
}

// Seen from pack/Particle, "../../outside.png" climbs to pack and then to the folder that holds
// the real picture. The second name enters a further Particle folder first and so needs three
// steps up to reach the same file.
INSTANTIATE_TEST_SUITE_P(Names, TextureOutsideThePack,
                         testing::Values("../../outside.png", "Particle/../../../outside.png", "absolute",
                                         "../../../../../../../../../../etc/passwd"),
                         paramName);

TEST(ParticleFileCap, AFileOverTheCapIsRefusedUnread) {
    TempFolder folder("cap");
    writePicture(folder.path() / "spark.png", 4);
    // Sparse: a valid description, then zeros up to one byte over the cap.
    const std::filesystem::path plist = folder.write("fx.plist", descriptionWith());
    // One byte over is the smallest size that must be refused, so this also catches a limit that
    // is off by one.
    std::filesystem::resize_file(plist, engine::FileLimits::kParticle + 1);
    ResourceRoot root(folder.path());
    LogLines log;
    EXPECT_EQ(ParticleSystem::create("fx.plist"), nullptr);
    // The message carries the full path, not the name passed to create().
    EXPECT_EQ(log.countWith(plist.string(), "too large"), 1u) << log.all();
}

// --- absurd but readable numbers are clamped ---

TEST(ParticleClamp, HugeMaxParticlesIsClampedWithALogLine) {
    TempFolder folder("clamp");
    writePicture(folder.path() / "spark.png", 4);
    folder.write("fx.plist", descriptionWith({{"maxParticles", "<real>1e9</real>"}}));
    ResourceRoot root(folder.path());
    LogLines log;
    ParticleSystem* system = ParticleSystem::create("fx.plist");
    ASSERT_NE(system, nullptr);
    // Unlike a zero or negative count, which fails the load, a count that is too large still gives
    // a working system, cut to the limit.
    EXPECT_EQ(system->getTotalParticles(), ParticleConfig::kMaxParticlesLimit);
    // The limit is spelled out in this text, so changing kMaxParticlesLimit means changing the
    // line too.
    EXPECT_EQ(log.count("'fx.plist': maxParticles 1e+09 clamped to 16383"), 1u) << log.all();
}

TEST(ParticleClamp, NegativeLifespanBecomesZeroWithALogLine) {
    TempFolder folder("clamp");
    writePicture(folder.path() / "spark.png", 4);
    folder.write("fx.plist", descriptionWith({{"particleLifespan", "<real>-2</real>"}}));
    ResourceRoot root(folder.path());
    LogLines log;
    ParticleSystem* system = ParticleSystem::create("fx.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getConfig().life, 0.f);
    // After the clamp the lifespan is 0, so this takes the same path as a file that says 0: an
    // infinite rate.
    EXPECT_TRUE(std::isinf(system->getEmissionRate()));
    EXPECT_EQ(log.count("negative particleLifespan -2 clamped to 0"), 1u) << log.all();
}

TEST(ParticleDefaults, MissingOptionalKeysTakeDefaults) {
    TempFolder folder("defaults");
    writePicture(folder.path() / "spark.png", 4);
    // Uses plistText() directly, because descriptionWith() would fill in the very keys whose
    // defaults are tested.
    folder.write("fx.plist", plistText({{"maxParticles", "<integer>7</integer>"},
                                        {"textureFileName", "<string>spark.png</string>"}}));
    ResourceRoot root(folder.path());
    ParticleSystem* system = ParticleSystem::create("fx.plist");
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_LT(c.duration, 0.f);
    EXPECT_EQ(c.life, 1.f);
    EXPECT_EQ(c.endSize, ParticleConfig::kSameAsStart);
    EXPECT_EQ(c.blend, engine::BlendFunc::alphaPremultiplied());
    EXPECT_FALSE(c.flipTextureY);
    // 7 particles over the default lifespan of 1 s.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 7.f);
}

TEST(ParticleDefaults, YCoordFlippedMinusOneFlipsThePicture) {
    TempFolder folder("flip");
    writePicture(folder.path() / "spark.png", 4);
    // Only -1 is tried here; the test above covers the missing key, which leaves the picture
    // unflipped.
    folder.write("fx.plist", descriptionWith({{"yCoordFlipped", "<integer>-1</integer>"}}));
    ResourceRoot root(folder.path());
    ParticleSystem* system = ParticleSystem::create("fx.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->getConfig().flipTextureY);
}

}  // namespace
}  // namespace particles_test
