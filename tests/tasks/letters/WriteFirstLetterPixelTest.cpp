#include "tasks/letters/TaskWriteFirstLetterScript.h"

#include "app/ColorUtils.h"
#include "content/tasks/TaskWriteFirstLetter.h"
#include "tests/tasks/letters/LettersPixelFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pelluvia::test
{
namespace
{

struct WriteShot
{
    int lesson;
    int width;
    int height;
    ShotLanguage language;
};

// The write-first-letter tasks of sample lessons 102 (the dove) and 120 (the sun): the word's
// picture with the word, its first letter on the slate as the guide to trace, the two side by
// side in a wide window and one above the other in a tall one, whole between the title and the
// bar.
class WriteFirstLetterPixelTest : public LettersPixelTest, public ::testing::WithParamInterface<WriteShot>
{
};

TEST_P(WriteFirstLetterPixelTest, ShowsTheWordsPictureAndItsFirstLetterToTrace)
{
    const WriteShot& c = GetParam();
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, c.width, c.height)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(c.language.language, 8, c.lesson));
    const auto* model = dynamic_cast<const TaskWriteFirstLetter*>(task);
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->imagePath.empty());
    auto& screen = StartIn<TaskWriteFirstLetterScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    const std::u16string expected = c.language.suffix == std::string("ru") ? (c.lesson == 102 ? u"Г" : u"С")
                                                                           : (c.lesson == 102 ? u"D" : u"S");
    EXPECT_EQ(screen.GuideLetter(), expected);
    ASSERT_NE(screen.WordCard(), nullptr);
    ASSERT_NE(screen.WordCard()->FindDeep("picture"), nullptr) << "the word's picture";
    ASSERT_NE(screen.Slate(), nullptr);

    // Card and slate apart, both inside the window between the title band and the bar.
    const auto box = [](const engine::Object& o)
    {
        const engine::Vec3 at = o.Position();
        const engine::Vec3 size = o.GetComponent<engine::BoxCollider>()->size;
        return engine::Vec4{at.x - size.x / 2.0f, at.y - size.y / 2.0f, at.x + size.x / 2.0f,
                            at.y + size.y / 2.0f};
    };
    const engine::Vec4 card = box(*screen.WordCard());
    const engine::Vec4 slate = box(*screen.Slate());
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    for (const engine::Vec4& b : {card, slate})
    {
        EXPECT_GE(b.x, -W / 2.0f);
        EXPECT_LE(b.z, W / 2.0f);
        EXPECT_LE(b.w, H / 2.0f - 0.17f * H + 0.5f);
        EXPECT_GE(b.y, -H / 2.0f + 0.1f * H - 0.5f);
    }
    const bool apart = card.z <= slate.x || slate.w <= card.y;
    EXPECT_TRUE(apart) << "the card and the slate overlap";
    EXPECT_EQ(c.width > c.height, card.z <= slate.x) << "side by side only in a wide window";

    // The guide stands out from the slate: across the slate's middle, where the letter's strokes
    // cross, its darkest ink reads at 3:1 or more against the slate's bare face by its side.
    shot.Steps(2);
    const float midY = (slate.y + slate.w) / 2.0f;
    const float slateW = slate.z - slate.x;
    const engine::Color face = shot.At({slate.x + 0.06f * slateW, midY}).ToColor();
    float strongest = 1.0f;
    for (float x = slate.x + 0.1f * slateW; x < slate.z - 0.1f * slateW; x += 1.0f)
        strongest = std::max(strongest, ColorUtils::ContrastRatio(shot.At({x, midY}).ToColor(), face));
    EXPECT_GE(strongest, 3.0f) << "the guide letter fades into the slate";
    shot.Save("letters-write-first-letter-" + std::to_string(c.lesson) + "-" + std::to_string(c.width) + "x" +
              std::to_string(c.height) + "-" + c.language.suffix);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriteFirstLetterPixelTest,
                         ::testing::Values(WriteShot{102, 1280, 720, shotLanguages[0]},
                                           WriteShot{102, 720, 1280, shotLanguages[0]},
                                           WriteShot{102, 720, 1280, shotLanguages[1]},
                                           WriteShot{120, 1280, 720, shotLanguages[0]},
                                           WriteShot{120, 1280, 720, shotLanguages[1]},
                                           WriteShot{120, 720, 1280, shotLanguages[0]}),
                         [](const ::testing::TestParamInfo<WriteShot>& shot)
                         {
                             return "lesson" + std::to_string(shot.param.lesson) + "_" +
                                    std::to_string(shot.param.width) + "x" +
                                    std::to_string(shot.param.height) + shot.param.language.suffix;
                         });

} // namespace
} // namespace pelluvia::test
