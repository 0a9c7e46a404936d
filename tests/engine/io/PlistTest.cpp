/*
 * Exercises the XML property list parser at three levels: parsePlist on text, parseNumber on a
 * single number, and loadPlistFile on disk files. Good input is checked value by value through the
 * PlistValue tree. Bad input must return false, explain itself in the error string or the log,
 * and, where the tests prefill the output, leave it as it was. Particle files from the test data
 * folder then confirm that real content loads without log output and that cut copies are refused.
 */
#include "engine/io/Plist.h"

#include "IoTestSupport.h"

namespace {

using engine::PlistValue;
using Type = PlistValue::Type;
using io_test::LogCapture;

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(Plist, ParsesEveryValueType) {
    // The document mixes an escaped ampersand, a CDATA section holding a bare less-than sign, and
    // base64 surrounded by line breaks and spaces. Changing the number of keys also means changing
    // the size check below.
    const std::string xml = wrap(R"(<dict>
    <key>name</key><string>sun &amp; moon</string>
    <key>cdata</key><string><![CDATA[a<b]]></string>
    <key>speed</key><real>-1.5e2</real>
    <key>blend</key><integer>771</integer>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>bytes</key><data>
        AP8Q
    </data>
    <key>when</key><date>2011-05-04T12:00:00Z</date>
    <key>list</key><array><integer>1</integer><array/><dict/></array>
    <key>empty</key><string></string>
</dict>)");
    PlistValue root;
    std::string error;
    ASSERT_TRUE(engine::parsePlist(xml, root, error)) << error;
    ASSERT_EQ(root.getType(), Type::Dict);
    EXPECT_EQ(root.size(), 10u);
    EXPECT_EQ(root.find("name")->asString(), "sun & moon");
    EXPECT_EQ(root.find("cdata")->asString(), "a<b");
    EXPECT_EQ(root.find("speed")->getType(), Type::Real);
    EXPECT_FLOAT_EQ(root.find("speed")->asFloat(), -150.f);
    EXPECT_EQ(root.find("blend")->getType(), Type::Integer);
    EXPECT_EQ(root.find("blend")->asInt(), 771);
    EXPECT_TRUE(root.find("on")->asBool());
    EXPECT_EQ(root.find("off")->getType(), Type::Bool);
    // The fallback is true, the opposite of the stored value, so a false result can only come from
    // the element itself.
    EXPECT_FALSE(root.find("off")->asBool(true));
    // AP8Q stands for the six-bit values 0, 15, 60 and 16, which join into the bytes 00, FF and
    // 10. The white space around the text must not count as data.
    EXPECT_EQ(root.find("bytes")->asData(), (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(root.find("when")->getType(), Type::Date);
    EXPECT_EQ(root.find("when")->asString(), "2011-05-04T12:00:00Z");
    const PlistValue* list = root.find("list");
    ASSERT_EQ(list->getType(), Type::Array);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(0)->asInt(), 1);
    EXPECT_EQ(list->at(1)->getType(), Type::Array);
    EXPECT_EQ(list->at(2)->getType(), Type::Dict);
    // An empty string element is a real String value, not a missing one.
    EXPECT_EQ(root.find("empty")->getType(), Type::String);
    EXPECT_EQ(root.find("empty")->asString(), "");
}

TEST(Plist, RootMayBeAnyValue) {
    PlistValue root;
    std::string error;
    ASSERT_TRUE(engine::parsePlist(wrap("<array><string>a</string></array>"), root, error)) << error;
    EXPECT_EQ(root.getType(), Type::Array);
    // This text has no XML declaration or doctype, so neither is required. The same root is parsed
    // into again, which also shows that a successful parse replaces the earlier array.
    ASSERT_TRUE(engine::parsePlist("<plist><real>3</real></plist>", root, error)) << error;
    EXPECT_EQ(root.asInt(), 3);
}

struct MalformedCase {
    // Becomes the gtest name suffix, so it must be unique within the list and made of letters,
    // digits or underscores.
    const char* name;
    std::string xml;
    // Only a fragment of the message is matched, so the rest of the wording can change without
    // breaking the case.
    const char* errorPart;
};
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlistMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(PlistMalformed, IsReportedAndLeavesOutputAlone) {
    // A recognisable value goes in first. If a failed parse wrote a partial tree into the output,
    // the last check would no longer find this text.
    PlistValue out = PlistValue::makeString("untouched");
    std::string error;
    EXPECT_FALSE(engine::parsePlist(GetParam().xml, out, error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    EXPECT_EQ(out.asString(), "untouched");
}

// Opens all arrays before closing any, so the result is well-formed XML and only its depth can be
// the reason for refusal.
std::string nestedArrays(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml;
}

// The Truncated case keeps half of this text plus 20 characters. The header lines are longer than
// the body, so that cut falls before the dict element begins.
const std::string kValid = wrap("<dict><key>a</key><real>1</real><key>b</key><string>x</string></dict>");

// Messages build up from the outside in: keys first, then the line, then the reason. NestedFault
// has its bad integer under key b inside key a, so it expects "key 'a': key 'b': ", and
// NonNumericReal spells out a whole message of this form.
INSTANTIATE_TEST_SUITE_P(
    Plist, PlistMalformed,
    testing::Values(
        MalformedCase{"Empty", "", "line 1"}, MalformedCase{"NotXml", "just some words", "line 1"},
        MalformedCase{"Truncated", kValid.substr(0, kValid.size() / 2 + 20), "line"},
        MalformedCase{"MismatchedTags", wrap("<dict><key>a</key><real>1</integer></dict>"), "line 4"},
        MalformedCase{"OtherRoot", "<dict><key>a</key><real>1</real></dict>", "not <plist>"},
        MalformedCase{"NoValue", "<plist version=\"1.0\"></plist>", "holds no value"},
        MalformedCase{"TwoValues", wrap("<dict/><dict/>"), "more than one value"},
        MalformedCase{"KeyWithoutValue", wrap("<dict><key>a</key><key>b</key><real>1</real></dict>"),
                      "key 'a' has no value"},
        MalformedCase{"TrailingKey", wrap("<dict><key>a</key><real>1</real><key>lonely</key></dict>"),
                      "key 'lonely' has no value"},
        MalformedCase{"ValueWithoutKey", wrap("<dict><real>1</real></dict>"), "<real> without a <key>"},
        MalformedCase{"NonNumericReal", wrap("<dict><key>speed</key><real>fast</real></dict>"),
                      "key 'speed': line 4: <real> is not a number: 'fast'"},
        MalformedCase{"EmptyReal", wrap("<dict><key>speed</key><real/></dict>"), "<real> is not a number"},
        MalformedCase{"FractionalInteger", wrap("<array><integer>1.5</integer></array>"), "not an integer"},
        MalformedCase{"NestedFault",
                      wrap("<dict><key>a</key><dict><key>b</key><integer>x</integer></dict></dict>"),
                      "key 'a': key 'b': "},
        MalformedCase{"BadData", wrap("<data>!!!!</data>"), "not valid base64"},
        MalformedCase{"UnknownElement", wrap("<dict><key>a</key><float>1</float></dict>"),
                      "unexpected element <float>"},
        MalformedCase{"TooDeep", wrap(nestedArrays(500)), "nesting too deep"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* text;
    bool valid;
    // Read only when valid is true; the refused cases just carry 0 here.
    double value;
};
// Printing through std::string gives quoted, escaped text, so empty and blank inputs can be told
// apart in a failure report.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text)) << (c.valid ? " valid" : " invalid");
}

class PlistNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(PlistNumber, AcceptsOnlyWholeDecimalNumbers) {
    // The starting value -7 appears in no case, so finding it afterwards proves that a refused
    // text left the output untouched.
    double out = -7.0;
    EXPECT_EQ(engine::parseNumber(GetParam().text, out), GetParam().valid) << GetParam().text;
    EXPECT_DOUBLE_EQ(out, GetParam().valid ? GetParam().value : -7.0);
}

// White space is allowed around a number but not inside it, hence " \t42\n" passes and "1 2"
// fails. The forms 0x10, nan and inf are valid for strtod, so a parser based on it has to refuse
// them separately, and 1e999 is refused because it exceeds the range of double.
INSTANTIATE_TEST_SUITE_P(Plist, PlistNumber,
                         testing::Values(NumberCase{"0", true, 0.0}, NumberCase{"500", true, 500.0},
                                         NumberCase{"-3.25", true, -3.25}, NumberCase{"+4", true, 4.0},
                                         NumberCase{"0.20000000000000001", true, 0.2},
                                         NumberCase{"1e3", true, 1000.0}, NumberCase{".5", true, 0.5},
                                         NumberCase{"5.", true, 5.0}, NumberCase{" \t42\n", true, 42.0},
                                         NumberCase{"", false, 0}, NumberCase{"  ", false, 0},
                                         NumberCase{"abc", false, 0}, NumberCase{"12abc", false, 0},
                                         NumberCase{"1 2", false, 0}, NumberCase{"0x10", false, 0},
                                         NumberCase{"nan", false, 0}, NumberCase{"inf", false, 0},
                                         NumberCase{"1e999", false, 0}, NumberCase{"+-1", false, 0},
                                         NumberCase{"--1", false, 0}, NumberCase{"+", false, 0}));

TEST(PlistFile, MissingAndBrokenFilesAreLoggedByName) {
    io_test::ScratchDir dir;
    const auto broken = dir.path("broken.plist");
    // The bytes open a plist and a dict and then stop, so the file can be read but not parsed.
    io_test::writeFile(broken, {'<', 'p', 'l', 'i', 's', 't', '>', '<', 'd', 'i', 'c', 't', '>'});
    const auto absent = dir.path("absent.plist");
    // The third path is the scratch folder itself. A directory exists and yet has no bytes to
    // load, and it must be reported like a file that is absent.
    const std::vector<std::pair<std::filesystem::path, const char*>> cases = {
        {broken, "Plist: cannot parse"}, {absent, "Plist: cannot read"}, {dir.root(), "Plist: cannot read"}};
    for (const auto& [path, message] : cases) {
        PlistValue out = PlistValue::makeString("untouched");
        // A new capture for each path keeps the single-line check from counting messages of the
        // previous round.
        LogCapture log;
        EXPECT_FALSE(engine::loadPlistFile(path.string(), out));
        EXPECT_TRUE(log.singleLineWith({message, path.string()})) << testing::PrintToString(log.lines());
        EXPECT_EQ(out.asString(), "untouched");
    }
}

// Real particle files: integers written as <real>, empty embedded data beside a texture file.
class ParticleFile : public testing::TestWithParam<std::string> {};

TEST_P(ParticleFile, ParsesWithNumericFields) {
    VF_REQUIRE_TESTDATA("particles");
    PlistValue root;
    LogCapture log;
    // The log lines are streamed only if loading fails, which puts the parser's reason in the test
    // report.
    ASSERT_TRUE(engine::loadPlistFile((io_test::testDataDir("particles") / GetParam()).string(), root))
        << testing::PrintToString(log.lines());
    ASSERT_EQ(root.getType(), Type::Dict);
    EXPECT_GT(root.size(), 30u);
    for (const char* key : {"maxParticles", "duration", "particleLifespan", "startParticleSize",
                            "emitterType", "blendFuncSource", "blendFuncDestination"}) {
        const PlistValue* value = root.find(key);
        ASSERT_NE(value, nullptr) << key;
        double number = 0.0;
        // getNumber is used instead of a type check because it accepts both integer and real
        // elements, and these files write whole numbers as real.
        EXPECT_TRUE(value->getNumber(number)) << key;
    }
    // The loop above has already asserted that this key exists, so the pointer is not null here.
    EXPECT_GT(root.find("maxParticles")->asInt(), 0);
    const PlistValue* texture = root.find("textureFileName");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->asString().ends_with(".png")) << texture->asString();
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleFile,
                         testing::ValuesIn(io_test::listTestFiles(
                             "particles", [](const std::string& n) { return n.ends_with(".plist"); })),
                         io_test::paramName);

TEST(ParticleFiles, TruncatedCopiesFailCleanly) {
    VF_REQUIRE_TESTDATA("particles");
    const auto bytes = io_test::readFile(io_test::testDataDir("particles") / "fire.plist");
    const std::string text(bytes.begin(), bytes.end());
    // The shortest cut ends near the start of the file and the longest drops just ten bytes from
    // the end. A parser passes only if it insists that the outermost element is closed.
    for (size_t cut : {size_t{10}, text.size() / 3, text.size() - 10}) {
        PlistValue out;
        std::string error;
        EXPECT_FALSE(engine::parsePlist(text.substr(0, cut), out, error)) << cut;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
