/*
 * Supplies, for each scene of the chain, the paths of the pictures it uses, and names the scene
 * that follows it. Together the two functions let a caller load the next scene's pictures ahead of
 * time with of(successor(scene)). Each list is put together by chained PictureList calls the first
 * time its scene is asked for, then kept in a function-local static, so the returned references
 * stay valid and later calls build nothing.
 */
#include "Shell/ScenePictures.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Collects paths in call order. The adding methods return the object itself, so a whole list can
// be written as one expression on a temporary that take() finally empties.
class PictureList {
public:
    PictureList& add(std::initializer_list<const char*> names) {
        for (const char* name : names)
            m_names.emplace_back(name);
        return *this;
    }
    // The button bar every game scene shows.
    PictureList& buttonBar() {
        return add(
            {"Content/UI/home.png", "Content/UI/photo.png", "Content/UI/reset.png", "Content/UI/right.png"});
    }
    // prefix + i + suffix for i from first to last.
    PictureList& series(const char* prefix, int first, int last, const char* suffix) {
        // Both ends are included, and first > last adds nothing. Numbers are not padded: a leading
        // zero belongs to the prefix, so "sleep0" with 0 to 3 gives sleep00 to sleep03, which
        // works for single digits only.
        for (int i = first; i <= last; ++i)
            m_names.push_back(prefix + std::to_string(i) + suffix);
        return *this;
    }
    // The runners' pictures: the dog's or thief's standing picture and its ten running frames.
    PictureList& runner(const char* still, const char* framePrefix) {
        return add({still}).series(framePrefix, 1, 10, ".png");
    }
    // A dress-up category: its items (those in `twoPart` with a second picture "<i>_1"), then their icons.
    PictureList& dressItems(const std::string& folder, int count, std::initializer_list<int> twoPart) {
        // With count 3 and twoPart {2} the order is 1.png, 2.png, 2_1.png, 3.png, then icon/1.png
        // to icon/3.png. A number in twoPart above count has no effect.
        const std::string items = "Content/dress/" + folder + "/";
        for (int i = 1; i <= count; ++i) {
            m_names.push_back(items + std::to_string(i) + ".png");
            for (int item : twoPart)
                if (item == i) m_names.push_back(items + std::to_string(i) + "_1.png");
        }
        // The temporary string behind c_str() lives until the end of this full expression, so the
        // prefix stays valid while series uses it.
        return series((items + "icon/").c_str(), 1, count, ".png");
    }
    // Moves the names out instead of copying them, so it has to be the last call of a chain.
    std::vector<std::string> take() { return std::move(m_names); }

private:
    std::vector<std::string> m_names;
};

}  // namespace

namespace ScenePictures {

const std::vector<std::string>& of(ChainScene scene) {
    // Gathered from the scenes and checked against them by a test; extras are what play may bring on
    // (more animals, the hint, the finish page, every dress item).
    switch (scene) {
        case ChainScene::Loading: {
            static const std::vector<std::string> kLoading =
                PictureList().add({"Content/loadingbg.png"}).take();
            return kLoading;
        }
        // The switch's "on" picture is the one listed; when sound is off, HomeScene fetches
        // sound_off.png itself while making the button.
        case ChainScene::Home: {
            static const std::vector<std::string> kHome =
                PictureList()
                    .add({"Content/play/bg_play.jpg", "Content/play/play.png", "Content/play/sound_on.png",
                          "Content/play/moregames.png"})
                    .take();
            return kHome;
        }
        // The loading picture belongs here because this scene is entered with the loading screen
        // over it; it is a different file from the splash scene's Content/loadingbg.png. The two
        // sleep0 series have equal file names but come from different folders, four pictures each.
        case ChainScene::Sleep: {
            static const std::vector<std::string> kSleep =
                PictureList()
                    .add({"Content/loading/loadingbg.png"})
                    .buttonBar()
                    .add({"Content/sleep/bj_1.jpg"})
                    .series("Content/sleep/sleep0", 0, 3, ".png")
                    .series("Content/Home/sleep0", 0, 3, ".png")
                    .add({"Content/Home/sanbtasleepbg02.jpg", "Content/sleep/notice_1.png",
                          "Content/sleep/bj_2.jpg", "Content/sleep/notice_2.png"})
                    .take();
            return kSleep;
        }
        // Each runner call adds 11 names, the standing picture and frames 1 to 10. The standing
        // pictures share Content/run, while the frames have a folder for each runner.
        case ChainScene::Track: {
            static const std::vector<std::string> kTrack =
                PictureList()
                    .buttonBar()
                    .add({"UI/pen/solid_32.png", "Content/footprints/bg.jpg",
                          "Content/footprints/footprints.png", "Content/footprints/footprint.png"})
                    .runner("Content/run/role.png", "Content/dogRun/role_")
                    .runner("Content/run/target.png", "Content/thiefRun/target_")
                    .add({"Particle/puff.png"})
                    .series("Content/footprints/hint_", 1, 6, ".png")
                    .take();
            return kTrack;
        }
        case ChainScene::Shoot: {
            static const std::vector<std::string> kShoot =
                PictureList()
                    .buttonBar()
                    .add({"Content/FindDeer/findbg_1.jpg", "Content/FindDeer/find_tree.png",
                          "Content/FindDeer/find_tree1.png", "Content/FindDeer/grade_1.png"})
                    .series("Content/FindDeer/time_", 1, 3, ".png")
                    .series("Content/FindDeer/hand_", 1, 2, ".png")
                    .add({"Content/FindDeer/grade_2.png", "Content/FindDeer/animal_0_l.png",
                          "Content/FindDeer/animal_0_r.png", "Content/FindDeer/animal_1_l.png",
                          "Content/FindDeer/animal_1_r.png", "Content/FindDeer/animal_2_l.png",
                          "Content/FindDeer/animal_2_r.png", "Particle/star.png"})
                    .take();
            return kShoot;
        }
        // The grade_ and time_ pictures come from Content/shot here, not from Content/FindDeer as
        // in Shoot, although the file names match.
        case ChainScene::Climb: {
            static const std::vector<std::string> kClimb =
                PictureList()
                    .buttonBar()
                    .add({"Content/shot/grade_1.png"})
                    .series("Content/shot/time_", 1, 3, ".png")
                    .add({"Content/thief/1.jpg", "Content/thief/2.jpg", "Content/thief/mask_layer.png",
                          "Content/thief/bg_2.jpg", "Content/thief/bg_1.png", "Content/thief/light.png",
                          "Content/shot/grade_2.png"})
                    .series("Content/thiefClimb/climb0", 1, 4, ".png")
                    .take();
            return kClimb;
        }
        // Some paths also stand in other lists, such as the grade_ pictures in Climb and the
        // target frames in Track. Each list is complete by itself, so dropping a path from one
        // does not affect another.
        case ChainScene::Race: {
            static const std::vector<std::string> kRace =
                PictureList()
                    .buttonBar()
                    .add({"Content/run/role.png"})
                    .runner("Content/run/target.png", "Content/thiefRun/target_")
                    .add({"Content/shot/grade_1.png", "Content/run/bg.jpg"})
                    .series("Content/run/tap_", 1, 2, ".png")
                    .series("Content/run/progress_", 1, 2, ".png")
                    .add({"Particle/puff.png", "Content/shot/grade_2.png", "Particle/spark.png"})
                    .series("Content/run/obstacle_", 1, 5, ".png")
                    .series("Content/run/food_", 1, 4, ".png")
                    .take();
            return kRace;
        }
        // The longest list. "extras" alone gives 64 names: 30 items, 4 second parts and 30 icons;
        // "glasses" gives 30, with no second parts. The model pictures are written out because
        // dressItems would also add paths in an icon folder, which this list does not name for
        // them.
        case ChainScene::DressUp: {
            static const std::vector<std::string> kDressUp =
                PictureList()
                    .buttonBar()
                    .add({"Content/dress/bg_ipad.jpg", "Content/dress/model.png",
                          "Content/finishpage/cup.png", "Content/finishpage/cup_s.png",
                          "Content/finishpage/glasses.png", "Content/finishpage/glasses_s.png",
                          "Content/finishpage/person.png", "Content/finishpage/person_s.png",
                          "Content/finishpage/bg_over.jpg", "Content/finishpage/kz.png"})
                    .series("Content/finishpage/qiuqiu/qiqiu_", 0, 16, ".png")
                    .add({"Content/dress/kuang.png", "Content/dress/kuang_1.png"})
                    .dressItems("extras", 30, {2, 27, 28, 29})
                    .dressItems("glasses", 15, {})
                    .add({"Content/dress/model/1.png", "Content/dress/model/1_1.png",
                          "Content/dress/model/2.png", "Content/dress/model/2_1.png",
                          "Content/dress/model/3.png", "Content/dress/model/3_1.png"})
                    // The finish page: its effects, the loading layer and the photo's dialog.
                    .add({"Particle/star.png", "Particle/spark.png", "Content/loading/loadingbg.png",
                          "UI/dialog_bg.png", "UI/dialog_btn_pos.png", "UI/dialog_mark_pos.png"})
                    .take();
            return kDressUp;
        }
    }
    // Reached only by a value that matches no case. The empty list is static too, so the caller
    // still gets a valid reference.
    static const std::vector<std::string> kNone;
    return kNone;
}

// No scene leads back to Loading, so the splash comes once and the rest form a ring. Adding a
// scene to the chain means changing its predecessor's case here as well as giving it a list in
// of().
ChainScene successor(ChainScene scene) {
    switch (scene) {
        case ChainScene::Loading:
            return ChainScene::Home;
        case ChainScene::Home:
            return ChainScene::Sleep;
        case ChainScene::Sleep:
            return ChainScene::Track;
        case ChainScene::Track:
            return ChainScene::Shoot;
        case ChainScene::Shoot:
            return ChainScene::Climb;
        case ChainScene::Climb:
            return ChainScene::Race;
        case ChainScene::Race:
            return ChainScene::DressUp;
        // The last mini-game closes the ring at the home scene.
        case ChainScene::DressUp:
            return ChainScene::Home;
    }
    // Gives a value outside the cases a defined result, since running off the end of the function
    // would be undefined behaviour.
    return ChainScene::Home;
}

}  // namespace ScenePictures
