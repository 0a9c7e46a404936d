/*
 * Opens dialogs on a probe layer, drives them with simulated frames and touches, and checks their
 * layout, their answers and how they pause the game. A dialog grows for a third of a second, then
 * asks for the pause; a press on a button asks for the resume at once if the pause had gone out,
 * plays the closing animation, and only then calls the layer back. Whether a dialog is showing is
 * kept in the GameManager singleton, so a second one cannot be created until the first is answered
 * or removed. Later tests check the dialog on several screen shapes, and the forwarding layer
 * without a dialog.
 */
#include "Shell/Dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "Shell/DialogCallback.h"
#include "Shell/GameLayerBase.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "game/shell2/ShellTestSupport.h"
#include "game/support/ScreenLayout.h"
#include "support/EnginePrinters.h"

namespace {

using vftest::ShellTest;

// A scene layer that counts its own frames (they stop while the game is paused) and the answers.
class ProbeLayer : public GameLayerBase {
public:
    // Returns an autoreleased layer, which lives on only if it is added to a parent, or null when
    // the background cannot be loaded.
    static ProbeLayer* create() {
        auto* layer = new ProbeLayer();
        if (!layer->initWithBgFileName("Content/loadingbg.png")) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        // Counts through the layer's own schedule, so a pause of the scene shows as m_iTicks
        // standing still.
        layer->schedule([layer](float) { ++layer->m_iTicks; }, "ticks");
        return layer;
    }
    void onNegativeClick(void* data) override {
        // Written down before the base class acts, so dialogStillThere tells the state at the
        // moment of the call.
        m_answers.push_back({false, data, getChildByTag(kDialogTag) != nullptr});
        GameLayerBase::onNegativeClick(data);
    }
    // Only written down: the base would go home, and these tests stay on their scene.
    void onPositiveClick(void* data) override {
        m_answers.push_back({true, data, getChildByTag(kDialogTag) != nullptr});
    }

    // One callback as it arrived, in order of arrival in m_answers.
    struct Answer {
        bool positive;
        // Must be the very pointer that was given to Dialog::create.
        void* data;
        // Expected to be false: the dialog leaves the layer before it reports.
        bool dialogStillThere;
    };
    // The tag under which open() adds the dialog, so that it can be found or removed without
    // keeping a pointer to it.
    static constexpr int kDialogTag = 4242;
    int m_iTicks = 0;
    std::vector<Answer> m_answers;
};

// Takes touches at the bottom priority of scene layers, to see whether anything reaches it.
class TouchProbe : public engine::TouchDelegate {
public:
    // Claims the touch, so the probe behaves as a real receiver would if one got through.
    bool onTouchBegan(engine::Touch*) override {
        ++m_iBegan;
        return true;
    }
    int m_iBegan = 0;
};

// Goes through the node's world transform, so the point is right for scaled and nested nodes. For
// a moving node it holds only for the moment of the call.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

class DialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_scene = runPlainScene();
        m_layer = ProbeLayer::create();
        m_scene->addChild(m_layer);
    }

    // The default data is a marker that is only compared and never followed as a pointer. Returns
    // null when create() refuses, which it does while another dialog is showing.
    Dialog* open(int buttons = 2, void* data = reinterpret_cast<void*>(7)) {
        Dialog* dialog = Dialog::create(engine::Size(580, 450), data, buttons);
        if (!dialog) return nullptr;
        // The layer plays two parts: it is the dialog's parent and also the one that gets the
        // answer.
        dialog->setCallback(m_layer);
        m_layer->addChild(dialog, 9999, ProbeLayer::kDialogTag);
        return dialog;
    }
    bool dialogUp() const { return m_layer->getChildByTag(ProbeLayer::kDialogTag) != nullptr; }

    engine::Scene* m_scene = nullptr;
    ProbeLayer* m_layer = nullptr;
};

TEST_F(DialogTest, BuildsAVeilAndAHalfSizePanelThatGrowsInAThirdOfASecond) {
    namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1920, 1080), engine::Size(1024, 768));
    Dialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dialog->getOpacity(), 150);
    EXPECT_EQ(dialog->getContentSize(), m_director.director()->getWinSize());
    // Ahead of the 0 that TouchProbe uses further down, so the dialog is offered touches first
    // and, as it swallows them, the layers below get none.
    EXPECT_EQ(dialog->getTouchPriority(), -129);
    EXPECT_TRUE(dialog->isSwallowsTouches());

    engine::LayerColor* panel = dialog->getPanel();
    EXPECT_EQ(panel->getParent(), dialog);
    EXPECT_EQ(panel->getColor(), engine::Color3B(100, 0, 0));
    // The panel's own colour is not seen; what shows is the background picture inside it.
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(panel->getContentSize(), engine::Size(580, 450));
    // The position therefore places the anchor point and not the lower left corner.
    EXPECT_FALSE(panel->isIgnoreAnchorPointForPosition());
    EXPECT_NEAR(panel->getPositionX(), 682.67f, 0.01f);
    EXPECT_NEAR(panel->getPositionY(), 512.f, 0.01f);
    EXPECT_EQ(panel->getScale(), 0.5f);

    engine::Node* background = dialog->getBackground();
    EXPECT_EQ(background->getParent(), panel);
    // Half of 580 and half of 450: the picture sits in the middle of the panel.
    EXPECT_EQ(background->getPosition(), engine::Vec2(290, 225));
    engine::Label* content = dialog->getContentLabel();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getParent(), background);
    EXPECT_EQ(content->getColor(), engine::Color3B(204, 76, 25));
    EXPECT_EQ(content->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    // Eight tenths of the panel each way: 0.8 x 580 = 464 and 0.8 x 450 = 360.
    EXPECT_EQ(content->getDimensions(), engine::Size(464, 360));
    EXPECT_EQ(content->getFontFile(), "fonts/SWZ721KR.ttf");
    EXPECT_EQ(dialog->getMenu()->getTouchPriority(), -228);
    // Centred across at 290, and a fifth of the way up: 0.2 x 450 = 90.
    EXPECT_EQ(dialog->getMenu()->getPosition(), engine::Vec2(290, 90));

    // About halfway through the growth, so the scale must lie strictly between its two ends.
    m_director.runSeconds(0.15);
    EXPECT_GT(panel->getScale(), 0.5f);
    EXPECT_LT(panel->getScale(), 1.f);
    // 0.35 s in all, just past the third of a second that the growth takes.
    m_director.runSeconds(0.2);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);
}

TEST_F(DialogTest, ContentHangsFromEightyPercentOrBelowTheTitle) {
    Dialog* dialog = open();
    dialog->setContentText("Are you sure you want to start over?");
    engine::Label* content = dialog->getContentLabel();
    EXPECT_EQ(content->getString(), "Are you sure you want to start over?");
    // The label hangs from its top edge, which lies at 0.8 x 450 = 360.
    EXPECT_EQ(content->getPosition(), engine::Vec2(290, 360));

    // Setting the title also moves the content, which drops by exactly the title's height so that
    // the two do not overlap.
    dialog->setTitleText("Wait");
    const float titleHeight = dialog->getTitleLabel()->getContentSize().height;
    ASSERT_GT(titleHeight, 0.f);
    EXPECT_FLOAT_EQ(content->getPositionY(), 360.f - titleHeight);
    EXPECT_FLOAT_EQ(dialog->getTitleLabel()->getPositionY(),
                    dialog->getBackground()->getContentSize().height * 0.9f);
}

// A requested button count and whether it gives a negative button. Zero is treated as two.
struct ButtonsCase {
    const char* name;
    int buttonCount;
    bool hasNegative;
};

void PrintTo(const ButtonsCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogButtonsTest : public DialogTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(DialogButtonsTest, OneButtonIsCentredTwoSitFiftyUnitsApart) {
    const ButtonsCase& c = GetParam();
    Dialog* dialog = open(c.buttonCount);
    ASSERT_NE(dialog, nullptr);
    engine::MenuItem* positive = dialog->getPositiveButton();
    EXPECT_EQ(positive->getParent(), dialog->getMenu());
    EXPECT_EQ(positive->getTag(), Dialog::kPositiveTag);
    EXPECT_EQ(dialog->getMenu()->getChildrenCount(), c.hasNegative ? 2u : 1u);
    if (!c.hasNegative) {
        EXPECT_EQ(dialog->getNegativeButton(), nullptr);
        // Positions are relative to the menu, which stands at the panel's middle, so 0 is the
        // centre.
        EXPECT_EQ(positive->getPositionX(), 0.f);
        return;
    }
    engine::MenuItem* negative = dialog->getNegativeButton();
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->getTag(), Dialog::kNegativeTag);
    const engine::Rect left = positive->getBoundingBox();
    const engine::Rect right = negative->getBoundingBox();
    // The positive button is the left one. Its right edge and the other's left edge are 50 units
    // apart, whatever the pictures' widths.
    EXPECT_FLOAT_EQ(right.getMinX() - left.getMaxX(), 50.f);
    // Buttons 200 units wide, for example, would span -225 to -25 and 25 to 225; the outer edges
    // add up to 0 only when the pair is centred on the menu.
    EXPECT_FLOAT_EQ(left.getMinX() + right.getMaxX(), 0.f) << "the pair is centred";
}

// The tests are named by index, because GoogleTest allows no spaces in a name and one case has
// them.
INSTANTIATE_TEST_SUITE_P(Counts, DialogButtonsTest,
                         ::testing::Values(ButtonsCase{"One", 1, false}, ButtonsCase{"Two", 2, true},
                                           ButtonsCase{"Zero means two", 0, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(DialogTest, CaptionsAreEmptyUntilSetAndSitInTheButtons) {
    Dialog* dialog = open();
    auto caption = [](engine::MenuItem* item) {
        for (engine::Node* child : item->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        // The cast gives both returns the type Label*, without which the lambda's return type
        // could not be deduced.
        return static_cast<engine::Label*>(nullptr);
    };
    engine::Label* positive = caption(dialog->getPositiveButton());
    engine::Label* negative = caption(dialog->getNegativeButton());
    ASSERT_NE(positive, nullptr);
    ASSERT_NE(negative, nullptr);
    // The labels exist from the start, so setting a text later fills them and adds no new child.
    EXPECT_EQ(positive->getString(), "");
    dialog->setPositiveBtnText("Yes");
    dialog->setNegativeBtnText("No");
    EXPECT_EQ(positive->getString(), "Yes");
    EXPECT_EQ(negative->getString(), "No");
    EXPECT_EQ(positive->getColor(), engine::Color3B(255, 255, 218));
}

// Each button's mark and caption stand side by side, centred together in it, whatever the caption:
// none (the game's questions), a short word, or one long enough to wrap beside the mark.
class DialogFaceTest : public DialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DialogFaceTest, MarkAndCaptionAreCentredTogetherInTheirButton) {
    const std::string text = GetParam();
    // The art pack's buttons and marks, as the game shows them.
    for (const char* file : {"UI/dialog_btn_pos.png", "UI/dialog_btn_neg.png", "UI/dialog_mark_pos.png",
                             "UI/dialog_mark_neg.png"})
        std::filesystem::copy_file(std::filesystem::path(VF_RESOURCE_DIR) / file, m_env.root() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    // File lookups made before the copy are dropped, so that the dialog loads the pictures just
    // put in place.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    Dialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->setPositiveBtnText(text.c_str());
    dialog->setNegativeBtnText(text.c_str());
    // Both buttons go through the same checks, each with its own mark and label.
    const struct {
        engine::MenuItem* button;
        engine::Sprite* mark;
        engine::Label* caption;
    } faces[] = {{dialog->getPositiveButton(), dialog->getPositiveMark(), dialog->getPositiveLabel()},
                 {dialog->getNegativeButton(), dialog->getNegativeMark(), dialog->getNegativeLabel()}};
    for (const auto& face : faces) {
        ASSERT_NE(face.mark, nullptr);
        ASSERT_NE(face.caption, nullptr);
        const engine::Size& box = face.button->getContentSize();
        const engine::Size& markSize = face.mark->getContentSize();
        // In the button's own space; the caption's text, not its box.
        const float markLeft = face.mark->getPositionX() - markSize.width * 0.5f;
        // The mark's position is taken as its centre, so half its width lies on either side.
        const float markRight = markLeft + markSize.width;
        const float textWidth = face.caption->getTextWidth();
        const float textLeft = face.caption->getPositionX() - textWidth * 0.5f;
        // Without a text only the mark counts. An empty label still has a position, which would
        // otherwise pull at the measured middle.
        const float left = text.empty() ? markLeft : std::min(markLeft, textLeft);
        const float right = text.empty() ? markRight : std::max(markRight, textLeft + textWidth);
        // A mark from 40 to 80 and a text from 90 to 190 make a face from 40 to 190, whose middle
        // is 115; that is centred in a button 230 units wide.
        EXPECT_NEAR((left + right) * 0.5f, box.width * 0.5f, 0.5f) << "the face is off centre";
        EXPECT_GE(left, 0.f);
        EXPECT_LE(right, box.width);
        EXPECT_NEAR(face.mark->getPositionY(), box.height * 0.5f, 0.5f);
        EXPECT_NEAR(face.caption->getPositionY(), box.height * 0.5f, 0.5f);
        if (!text.empty()) {
            EXPECT_GT(textWidth, 0.f);
            // The mark stands on the left, and the caption may touch it but not cover it.
            EXPECT_LE(markRight, textLeft) << "the caption runs into the mark";
        }
    }
}

// Named by index, since the captions are empty or contain spaces.
INSTANTIATE_TEST_SUITE_P(Captions, DialogFaceTest,
                         ::testing::Values("", "OK", "Yes please", "Save it to the gallery"),
                         [](const auto& info) { return std::to_string(info.index); });

// The moment and kind of an answer. An answer inside the first third of a second comes before the
// pause request, and then neither a pause nor a resume may go out.
struct AnswerCase {
    const char* name;
    double answerAt;  // seconds after the dialog opened
    bool positive;
    bool pauses;  // whether the pause request had gone out
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogAnswerTest : public DialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswerTest, PauseAndResumeRequestsStayPairedAndTheAnswerComesAfterTheDialogGoes) {
    const AnswerCase& c = GetParam();
    Dialog* dialog = open();
    const int64_t opened = m_director.frames();
    // Stops one frame early, because touchDown runs a frame of its own and the press should land
    // at answerAt.
    m_director.runSeconds(c.answerAt - 1.0 / 60);
    const int ticksBefore = m_layer->m_iTicks;

    const engine::Vec2 button =
        centreOf(c.positive ? dialog->getPositiveButton() : dialog->getNegativeButton());
    m_director.touchDown(button);
    if (c.pauses) {
        // GameManager answers inside the request's post, so its answer is written down first.
        ASSERT_EQ(m_posts.size(), 2u);
        EXPECT_EQ(m_posts[0], (Post{kNotifyPauseGame, m_posts[1].frame}));
        EXPECT_EQ(m_posts[1].name, kNotifyPause);
        // The request goes out when the panel has grown: a third of a second is 20 frames at 60 a
        // second, with two more allowed for the start and end of the animation.
        EXPECT_GE(m_posts[1].frame - opened, 20);
        EXPECT_LE(m_posts[1].frame - opened, 22);
        EXPECT_LE(ticksBefore, 23) << "the scene below stopped at the pause request";
    } else {
        EXPECT_TRUE(m_posts.empty());
    }
    // The one frame run by touchDown reaches the layer only if the scene is not paused.
    EXPECT_EQ(m_layer->m_iTicks, ticksBefore + (c.pauses ? 0 : 1));
    m_director.touchUp(button);
    const int64_t answered = m_director.frames();
    if (c.pauses) {
        ASSERT_EQ(m_posts.size(), 4u);
        // The resume belongs to the release of the button, in the frame that touchUp ran, and does
        // not wait for the closing animation.
        EXPECT_EQ(m_posts[2], (Post{kNotifyResumeGame, answered - 1}));
        EXPECT_EQ(m_posts[3], (Post{kNotifyResume, answered - 1}));
    }
    // At this point the button has been pressed but the layer has heard nothing: the answer is
    // held back until the dialog is gone.
    EXPECT_TRUE(dialogUp());
    EXPECT_TRUE(m_layer->m_answers.empty());

    m_director.runSeconds(0.2);
    EXPECT_TRUE(dialogUp()) << "the closing animation takes 0.25 s";
    // 0.3 s since the release, which is past the end of the animation.
    m_director.runSeconds(0.1);
    EXPECT_FALSE(dialogUp());
    ASSERT_EQ(m_layer->m_answers.size(), 1u);
    EXPECT_EQ(m_layer->m_answers[0].positive, c.positive);
    EXPECT_EQ(m_layer->m_answers[0].data, reinterpret_cast<void*>(7));
    // The layer can open another dialog from inside its callback only because the old one has
    // already left.
    EXPECT_FALSE(m_layer->m_answers[0].dialogStillThere);
    EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());

    // Long enough for the opening animation's pause request to come late. After a quick answer it
    // must not come at all, since no resume would follow it.
    m_director.runSeconds(1.0);
    EXPECT_EQ(postCount(kNotifyPause), c.pauses ? 1u : 0u) << "no late pause request";
    EXPECT_EQ(postCount(kNotifyResume), c.pauses ? 1u : 0u);
    // Three frames must give exactly three ticks: the scene is neither left paused nor run twice.
    const int ticks = m_layer->m_iTicks;
    m_director.runFrames(3);
    EXPECT_EQ(m_layer->m_iTicks, ticks + 3) << "the scene runs again";
}

// 0.2 s and 0.3 s fall before the pause request at a third of a second, 1.0 s and 2.5 s after it.
INSTANTIATE_TEST_SUITE_P(Times, DialogAnswerTest,
                         ::testing::Values(AnswerCase{"QuickYes", 0.2, true, false},
                                           AnswerCase{"QuickNo", 0.3, false, false},
                                           AnswerCase{"LateYes", 1.0, true, true},
                                           AnswerCase{"LateNo", 2.5, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, OnlyOneDialogShowsAtATime) {
    Dialog* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(GameManager::getInstance()->getDialogIsShowing());
    // Refused while the first is showing, whatever the size, data or number of buttons.
    EXPECT_EQ(Dialog::create(engine::Size(100, 100), nullptr, 1), nullptr);

    m_director.runSeconds(0.5);
    m_director.tap(centreOf(first->getNegativeButton()));
    m_director.runSeconds(0.3);
    ASSERT_FALSE(dialogUp());
    EXPECT_NE(open(), nullptr) << "answered, the next one may come";
    m_director.runSeconds(0.5);
    // The second dialog is answered too, so the test ends with none showing.
    m_director.tap(
        centreOf(static_cast<Dialog*>(m_layer->getChildByTag(ProbeLayer::kDialogTag))->getPositiveButton()));
    m_director.runSeconds(0.3);
}

TEST_F(DialogTest, TouchesOutsideThePanelReachNothingBelow) {
    TouchProbe below;
    // Registered by address although it is a local variable, so it must be taken off again before
    // the test returns.
    m_director.director()->getTouchDispatcher()->addTargetedDelegate(&below, 0, true);
    int menuPresses = 0;
    engine::MenuItem* item = engine::MenuItem::create([&menuPresses](engine::Ref*) { ++menuPresses; });
    item->setContentSize(engine::Size(100, 100));
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(60, 60);
    m_layer->addChild(menu);

    // Opened after the probe and the menu are in place, so both are below it.
    open();
    m_director.runSeconds(0.5);
    // One tap over the menu item, one near the screen's edge and one in its middle. None hits a
    // button, so the dialog must swallow all three and stay open.
    for (const engine::Vec2& where : {engine::Vec2(60, 60), engine::Vec2(10, 700), engine::Vec2(512, 384)})
        m_director.tap(where);
    EXPECT_EQ(below.m_iBegan, 0);
    EXPECT_EQ(menuPresses, 0);
    EXPECT_TRUE(dialogUp());
    EXPECT_TRUE(m_layer->m_answers.empty());

    // Removing the dialog must give up its hold on touches as well; the same point now presses the
    // menu item.
    m_layer->removeChildByTag(ProbeLayer::kDialogTag);
    m_director.tap(engine::Vec2(60, 60));
    EXPECT_EQ(menuPresses, 1) << "with the dialog gone the scene takes touches again";
    // The dispatcher must not keep a pointer to the probe after it goes out of scope.
    m_director.director()->getTouchDispatcher()->removeDelegate(&below);
}

TEST_F(DialogTest, ADoublePressAnswersOnce) {
    Dialog* dialog = open();
    m_director.runSeconds(0.5);
    // Both points are worked out before the first press, because the panel and its buttons may
    // move once it starts to close.
    const engine::Vec2 yes = centreOf(dialog->getPositiveButton());
    const engine::Vec2 no = centreOf(dialog->getNegativeButton());
    m_director.tap(yes);
    m_director.tap(no);
    // Calls the button directly, past the touch handling, so the dialog itself has to remember
    // that it was answered.
    dialog->getPositiveButton()->activate();
    m_director.runSeconds(0.5);
    ASSERT_EQ(m_layer->m_answers.size(), 1u);
    EXPECT_TRUE(m_layer->m_answers[0].positive);
    // A second resume would break the pairing with the single pause request.
    EXPECT_EQ(postCount(kNotifyResume), 1u);
}

TEST_F(DialogTest, ASecondFingerDuringAPressIsIgnored) {
    Dialog* dialog = open();
    m_director.runSeconds(0.5);
    // The last argument is the finger. Finger 0 holds the positive button while finger 1 taps the
    // other button and finger 2 taps outside the panel.
    m_director.touchDown(centreOf(dialog->getPositiveButton()), 0);
    m_director.tap(centreOf(dialog->getNegativeButton()), 1);
    m_director.tap(engine::Vec2(10, 10), 2);
    m_director.touchUp(centreOf(dialog->getPositiveButton()), 0);
    m_director.runSeconds(0.5);
    // Only the finger that began the press decides, so the answer is positive although the
    // negative button was tapped and released first.
    ASSERT_EQ(m_layer->m_answers.size(), 1u);
    EXPECT_TRUE(m_layer->m_answers[0].positive);
}

// A dialog can also go with its scene or be removed by code. Whoever removes it gets no answer,
// but the game must not stay paused and the next dialog must be able to open.
TEST_F(DialogTest, TakenAwayUnansweredItStillResumesTheGame) {
    open();
    m_director.runSeconds(0.5);
    ASSERT_EQ(postCount(kNotifyPauseGame), 1u);
    m_layer->removeChildByTag(ProbeLayer::kDialogTag);
    EXPECT_EQ(postCount(kNotifyResume), 1u);
    EXPECT_EQ(postCount(kNotifyResumeGame), 1u);
    EXPECT_FALSE(GameManager::getInstance()->getDialogIsShowing());
    EXPECT_TRUE(m_layer->m_answers.empty());
}

TEST_F(DialogTest, WithoutItsPicturesAndFontItCanStillBeAnswered) {
    for (const char* file : {"UI/dialog_bg.png", "UI/dialog_btn_pos.png", "UI/dialog_btn_neg.png",
                             "UI/dialog_mark_pos.png", "UI/dialog_mark_neg.png", "fonts/SWZ721KR.ttf"})
        std::filesystem::remove(m_env.root() / file);
    // Without this, earlier lookups could still find the files that were just deleted.
    engine::FileUtils::getInstance()->purgeCachedEntries();

    Dialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    // With no font there is no content label, so setContentText below must cope with a null one.
    EXPECT_EQ(dialog->getContentLabel(), nullptr);
    dialog->setContentText("Saved");
    dialog->setPositiveBtnText("OK");
    // With no picture the background still takes the size asked for, so the places measured from
    // it stay the same.
    EXPECT_EQ(dialog->getBackground()->getContentSize(), engine::Size(580, 450));
    EXPECT_TRUE(m_director.hasLogLine("UI/dialog_bg.png"));
    m_director.runSeconds(0.5);
    // The button must keep an area that can be touched although its picture is missing.
    m_director.tap(centreOf(dialog->getPositiveButton()));
    m_director.runSeconds(0.3);
    EXPECT_EQ(m_layer->m_answers.size(), 1u);
}

// Each dialog the game shows, on every screen shape, with the art pack's panel picture: the panel lies
// on screen, and its text and buttons lie inside the panel's frame.
struct FitCase {
    const char* name;
    // The screen in pixels; its shape decides how much of the scene is visible.
    engine::Size frame;
    // The dialog's size in scene units, which stays the same on every screen shape.
    engine::Size size;
    int buttons;
    const char* text;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogFitTest : public DialogTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // The layout is shared by all tests, so the usual 4:3 screen is put back before the base class
    // takes the scene down.
    void TearDown() override {
        vftest::layOutScreen(engine::Size(1024, 768));
        DialogTest::TearDown();
    }
};

// The node's own rectangle, from its corner at 0,0, carried into world space, so the scales of all
// its parents are included.
engine::Rect worldRect(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
}

::testing::AssertionResult inside(const engine::Rect& inner, const engine::Rect& outer) {
    // Rounding in the transforms may push an edge out by a hair; edges that just touch count as
    // inside.
    constexpr float kSlack = 0.01f;
    if (inner.getMinX() >= outer.getMinX() - kSlack && inner.getMinY() >= outer.getMinY() - kSlack &&
        inner.getMaxX() <= outer.getMaxX() + kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << testing::PrintToString(inner) << " is not inside " << testing::PrintToString(outer);
}

TEST_P(DialogFitTest, TextAndButtonsLieInsideThePanelOnScreen) {
    const FitCase& c = GetParam();
    std::filesystem::copy_file(std::filesystem::path(VF_RESOURCE_DIR) / "UI/dialog_bg.png",
                               m_env.root() / "UI/dialog_bg.png",
                               std::filesystem::copy_options::overwrite_existing);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // Comes before the new scene and dialog are created, since they take their sizes and places
    // from the layout in force.
    vftest::layOutScreen(c.frame);
    // A scene built for the frame, as the game builds each scene after the screen changes size.
    m_scene = engine::Scene::create();
    m_director.director()->replaceScene(m_scene);
    m_director.runFrames(1);
    m_layer = ProbeLayer::create();
    m_scene->addChild(m_layer);
    // Made without open(), which has a fixed size. No callback is set, as this dialog is never
    // answered.
    Dialog* dialog = Dialog::create(c.size, nullptr, c.buttons);
    ASSERT_NE(dialog, nullptr);
    dialog->setContentText(c.text);
    dialog->setPositiveBtnText("OK");
    m_layer->addChild(dialog, 9999);
    // The panel must be at full scale before it is measured; at the start a 580-unit panel would
    // measure only 290.
    m_director.runSeconds(0.35);

    engine::Director* director = m_director.director();
    const engine::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    const engine::Rect panel = worldRect(dialog->getBackground());
    EXPECT_NEAR(panel.size.width, c.size.width, 0.01f) << "the picture takes the dialog's size";
    EXPECT_NEAR(panel.size.height, c.size.height, 0.01f);
    EXPECT_TRUE(inside(panel, visible));
    // The stand-in frame's border is about 20 units wide.
    const engine::Rect frame(panel.origin.x + 20.f, panel.origin.y + 20.f, panel.size.width - 40.f,
                             panel.size.height - 40.f);
    // The text wraps inside the label's box and hangs from its top.
    const engine::Label* content = dialog->getContentLabel();
    ASSERT_NE(content, nullptr);
    // Makes sure that the text really wraps, as a single line would say little about the fit.
    ASSERT_GT(content->getLineCount(), 1u);
    const engine::Size& box = content->getContentSize();
    // Three lines of 40 units, for example, fill 120 of a box 360 high, so the text's rectangle
    // runs from 240 up to 360. The empty part of the box below is not held against it.
    const float textHeight = static_cast<float>(content->getLineCount()) * content->getLineHeight();
    const engine::Rect text = content->getNodeToWorldTransform().applyToRect(
        engine::Rect(0.f, box.height - textHeight, box.width, textHeight));
    EXPECT_TRUE(inside(text, frame)) << "content";
    EXPECT_TRUE(inside(worldRect(dialog->getPositiveButton()), frame)) << "positive button";
    // With one button getNegativeButton() is null and must not be measured.
    if (c.buttons == 2) {
        EXPECT_TRUE(inside(worldRect(dialog->getNegativeButton()), frame)) << "negative button";
    }
}

constexpr const char* kQuit = "Are you sure you want to quit the game?";
constexpr const char* kUnsaved =
    "Your image was unable to be saved. Please check your device storage and try again.";

// The two-button question is tried on the narrowest and on a wide screen, the longer one-button
// message on every shape from 4:3 to 21:9.
INSTANTIATE_TEST_SUITE_P(ShapesAndDialogs, DialogFitTest,
                         ::testing::Values(FitCase{"Quit_4x3", {1024, 768}, {580, 450}, 2, kQuit},
                                           FitCase{"Quit_20x9", {2400, 1080}, {580, 450}, 2, kQuit},
                                           FitCase{"Unsaved_4x3", {1024, 768}, {650, 400}, 1, kUnsaved},
                                           FitCase{"Unsaved_16x10", {1280, 800}, {650, 400}, 1, kUnsaved},
                                           FitCase{"Unsaved_16x9", {1920, 1080}, {650, 400}, 1, kUnsaved},
                                           FitCase{"Unsaved_20x9", {2400, 1080}, {650, 400}, 1, kUnsaved},
                                           FitCase{"Unsaved_21x9", {2560, 1080}, {650, 400}, 1, kUnsaved}),
                         [](const auto& info) { return std::string(info.param.name); });

// The layer on its own: touches reach the menu only through it.
class ForwardingLayer : public ExtensionLayer {
public:
    // A fully transparent layer that takes touches itself, with nothing of a dialog around it.
    static ForwardingLayer* create() {
        auto* layer = new ForwardingLayer();
        layer->initWithColor(engine::Color4B(0, 0, 0, 0));
        layer->autorelease();
        layer->setTouchEnabled(true);
        return layer;
    }
    void onEnter() override {
        // Each entry starts with no finger held, so a touch that was cut off earlier cannot block
        // the next one.
        clearTouchInProgress();
        ExtensionLayer::onEnter();
    }
};

TEST_F(DialogTest, TheLayerForwardsOneFingerAndAnotherFingerDoesNotEndIt) {
    int presses = 0;
    engine::MenuItem* item = engine::MenuItem::create([&presses](engine::Ref*) { ++presses; });
    item->setContentSize(engine::Size(100, 100));
    engine::Menu* menu = engine::Menu::create({item});
    // The menu no longer listens for itself; every press counted below has therefore come through
    // the layer.
    menu->setTouchEnabled(false);
    menu->setPosition(200, 200);
    ForwardingLayer* layer = ForwardingLayer::create();
    layer->addChild(menu);
    // Being a child is not enough: the layer forwards touches to the menu it is given here.
    layer->setMenu(menu);
    m_scene->addChild(layer);

    m_director.tap(engine::Vec2(200, 200));
    EXPECT_EQ(presses, 1);

    m_director.touchDown(engine::Vec2(200, 200), 0);
    // A whole tap by another finger, inside the same item. It must neither press the item nor end
    // the first finger's touch.
    m_director.tap(engine::Vec2(210, 210), 1);
    EXPECT_EQ(presses, 1) << "the second finger is ignored";
    m_director.touchUp(engine::Vec2(200, 200), 0);
    // Exactly one press more than before, made by the release of finger 0.
    EXPECT_EQ(presses, 2) << "the first finger still presses";
}

}  // namespace
