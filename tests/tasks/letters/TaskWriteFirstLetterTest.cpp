#include "tasks/letters/TaskWriteFirstLetterScript.h"

#include "app/PelluviaController.h"
#include "content/tasks/TaskWriteFirstLetter.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "tasks/letters/LetterTiles.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

constexpr const char* writeTask = R"({"id": 1, "type": "write_first_letter", "points": 1, "data": {
    "title": "Write the first letter"}})";

using WriteScreen = TaskWriteFirstLetterScript;

class TaskWriteFirstLetterTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        // An alphabet read without letters: the task's own title gives the letter.
        UseAlphabet(u"", false);
        UseTask(writeTask);
    }

    void TearDown() override
    {
        Alphabet::ResetForTests();
        LettersTest::TearDown();
    }

    // An alphabet of these letters (ids 1, 2, ...), each with one picture in the data folder
    // when `pictured`.
    void UseAlphabet(std::u16string_view letters, bool pictured)
    {
        Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
        engine::Json list = engine::Json::array();
        int id = 1;
        for (char16_t letter : letters)
        {
            const std::string text(1, static_cast<char>(letter));
            engine::Json entry = {{"id", id}, {"letter", text}};
            if (pictured)
            {
                engine::Texture picture(16, 16);
                picture.Fill(engine::Color{0.2f, 0.5f, 0.8f, 1.0f});
                const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
                WriteData(alphabet.imagesPath + text + ".png", std::string(png.begin(), png.end()));
                entry["images"] = engine::Json::array({{{"id", id}, {"image", {{"raster", text + ".png"}}}}});
            }
            list.push_back(entry);
            ++id;
        }
        ASSERT_TRUE(alphabet.UpdateFromJson(engine::Json{{"letters", list}}.dump()));
    }
};

// The card and the slate fill the room between the title and the navigation bar, and the
// screen's work area is that room: both stand wholly inside it and cover at least half of it,
// in a wide window and in a tall one.
TEST_F(TaskWriteFirstLetterTest, TheCardAndTheSlateFillTheWorkArea)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseAlphabet(u"DS", true);
        UseTask(writeTask);
        auto& screen = Start<WriteScreen>();
        const engine::Object* area = screen.WorkArea();
        ASSERT_NE(area, nullptr);
        const auto* box = area->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const engine::Vec3 centre = area->TransformPoint(box->center);
        const engine::Vec2 half = engine::Vec2{box->size.x, box->size.y} / 2.0f;
        float covered = 0.0f;
        for (const engine::Object* part : {screen.WordCard(), screen.Slate()})
        {
            ASSERT_NE(part, nullptr);
            const engine::Vec2 size = LetterTiles::FaceSize(*part);
            const engine::Vec3 at = part->Position();
            EXPECT_GE(at.x - size.x / 2.0f, centre.x - half.x - 0.5f) << part->Name();
            EXPECT_LE(at.x + size.x / 2.0f, centre.x + half.x + 0.5f) << part->Name();
            EXPECT_GE(at.y - size.y / 2.0f, centre.y - half.y - 0.5f) << part->Name();
            EXPECT_LE(at.y + size.y / 2.0f, centre.y + half.y + 0.5f) << part->Name();
            covered += size.x * size.y;
        }
        EXPECT_GE(covered, 0.5f * box->size.x * box->size.y);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A task that names no word still asks for a letter and shows it, never a blank slate: a
// letter of the alphabet with its picture, picked by the task's id (so two such tasks of a
// lesson differ), or the title's first letter when the alphabet has none.
TEST_F(TaskWriteFirstLetterTest, WithoutAWordTheTaskStillGivesALetterToTrace)
{
    struct Case
    {
        const char* name;
        std::u16string alphabet;
        bool pictured;
        int taskId;
        std::u16string title;
        std::u16string letter;
        bool card;
        bool picture;
    };
    const Case cases[] = {
        {"an alphabet letter with its picture", u"abc", true, 1, u"Write", u"B", true, true},
        {"another task, another letter", u"abc", true, 2, u"Write", u"C", true, true},
        {"letters without pictures", u"xy", false, 3, u"Write", u"Y", true, false},
        {"no alphabet: the title's first letter", u"", false, 1, u"\u00ab1 write\u00bb", u"W", true, false},
        {"nothing gives a letter", u"", false, 1, u"1 2 3", u"", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Alphabet::ResetForTests();
        ASSERT_NO_FATAL_FAILURE(UseAlphabet(c.alphabet, c.pictured));
        task->taskId = c.taskId;
        task->title = c.title;
        auto& screen = Start<WriteScreen>();
        ASSERT_TRUE(screen.IsTaskSet());
        EXPECT_EQ(screen.GuideLetter(), c.letter);
        ASSERT_NE(screen.Slate(), nullptr);
        EXPECT_EQ(screen.WordCard() != nullptr, c.card);
        if (screen.WordCard())
        {
            EXPECT_EQ(screen.WordCard()->FindDeep("picture") != nullptr, c.picture) << "the letter's picture";
        }
        Leave(screen);
    }
}

TEST_F(TaskWriteFirstLetterTest, ShowingTheSlateIsNotYetDoneAStrokeOnItIs)
{
    auto& screen = Start<WriteScreen>();
    ASSERT_NE(screen.Slate(), nullptr);
    Run(3.0);
    EXPECT_FALSE(IsDone(screen)) << "nothing written yet";
    const float p = PelluviaController::padding;
    const engine::Vec3 c = screen.Slate()->Position();
    // A short stroke leaves ink but is not yet a letter.
    Drag(c, {c.x + 3.0f * p, c.y, c.z});
    EXPECT_GT(screen.Dots(), 1);
    EXPECT_FALSE(IsDone(screen));
    Drag({c.x, c.y + 3.0f * p, c.z}, {c.x, c.y - 3.0f * p, c.z});
    EXPECT_GE(screen.InkLength(), WriteScreen::doneLength * p);
    EXPECT_TRUE(IsDone(screen));
}

TEST_F(TaskWriteFirstLetterTest, AStrokeBeginningOffTheSlateLeavesNoInk)
{
    auto& screen = Start<WriteScreen>();
    ASSERT_NE(screen.Slate(), nullptr);
    const engine::Vec3 c = screen.Slate()->Position();
    const float outside = PelluviaController::ScreenWidth / 2.0f - 5.0f;
    Drag({outside, c.y, c.z}, c);
    EXPECT_EQ(screen.Dots(), 0);
    EXPECT_FALSE(IsDone(screen));
}

TEST_F(TaskWriteFirstLetterTest, TheHandWritesAStrokeInAnAutomaticTest)
{
    auto& screen = Start<WriteScreen>();
    SolveByHand(screen, 10.0);
    EXPECT_GT(screen.Dots(), 0);
    EXPECT_TRUE(IsDone(screen));
    // The hand's ink lies on the guide letter's box, not beside it.
    IPelText* letter = LetterTiles::Text(*screen.Slate());
    ASSERT_NE(letter, nullptr);
    const TextBox glyph = letter->GetPhraseBounds(0, 0);
    ASSERT_FALSE(glyph.IsEmpty());
    const engine::Vec3 holder = letter->Object().Parent()->Position();
    const float left = holder.x + glyph.center.x - glyph.size.x / 2.0f;
    const float right = holder.x + glyph.center.x + glyph.size.x / 2.0f;
    const float low = holder.y + glyph.center.y - glyph.size.y / 2.0f;
    const float high = holder.y + glyph.center.y + glyph.size.y / 2.0f;
    for (const auto& child : screen.Slate()->Children())
    {
        if (child->Name() != "ink") continue;
        const engine::Vec3 at = child->Position();
        EXPECT_TRUE(at.x >= left && at.x <= right && at.y >= low && at.y <= high)
            << "ink at " << at.x << ", " << at.y << " off the guide's box " << left << ".." << right << ", "
            << low << ".." << high;
    }
}

} // namespace
} // namespace pelluvia::test
