/*
 * Runs the first-letter screen in a simulated world and checks how it lays out pictures and letter
 * tiles, which drags it accepts, and what it stores and restores. A picture exists for each letter
 * of the alphabet before a task is read and the screen started, because the screen gives up when a
 * letter has no picture. After the start, tests act through presses, drags, taps and stretches of
 * simulated time, then read the screen's two lists: frames, the pictures by word and letter, and
 * lettersDrag, the loose tiles. The ItemAnim component on each of these objects carries its
 * letter, its resting places and whether it has been matched. Tests that open several screens set
 * the window and the task before each start and close the screen before the next pass.
 */
#include "tasks/letters/TaskFirstLetterScript.h"
#include "tasks/letters/WordPicRowScript.h"

#include "content/TaskFirstLetterResult.h"
#include "content/tasks/TaskFirstLetter.h"
#include "storage/Alphabet.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/widgets/ItemAnim.h"

#include "app/PelluviaController.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// "ADA" (a repeated letter) and, after a line break, "GO".
constexpr const char* firstLetterTask = R"({"id": 1, "type": "first_letter", "points": 2, "data": {
    "title": "Which letter?",
    "chars": [{"id": 1, "letter": "A"}, {"id": 2, "letter": "D"}, {"id": 3, "letter": "A"},
              {"id": 4, "kind": "newline"}, {"id": 5, "kind": "space"},
              {"id": 6, "letter": "G"}, {"id": 7, "letter": "O"}]}})";

using FirstLetterScreen = TaskFirstLetterScript;

// Gives each test the same alphabet and the ADA/GO task, which a test may replace before it starts
// its screen. The alphabet is reached through static calls and would outlive a test, so TearDown
// resets it.
class TaskFirstLetterTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        // The alphabet is read, a picture on the device for each letter of the tasks ("C" with
        // the letter id 3).
        UseAlphabet(u"ADGOC");
        // Comes after the alphabet, so that the letters and their pictures are known when the task
        // is read. One test below reverses this order on purpose.
        UseTask(firstLetterTask);
    }

    // An alphabet of these letters (ids 1, 2, ...), each with one picture in the data folder.
    void UseAlphabet(std::u16string_view letters)
    {
        // The alphabet filled is that of the current language setting, so the letters passed in
        // count as that language's letters whatever their script.
        Alphabet& alphabet = Alphabet::GetByLanguage(Settings::Language());
        engine::Json list = engine::Json::array();
        int id = 1;
        for (char16_t letter : letters)
        {
            // The file name ties the two halves together: the bytes are written under imagesPath
            // plus this name, and the JSON's raster field repeats the bare name. Ids follow the
            // position in the string, so "ADGOC" gives A the id 1 and C the id 5.
            const std::string name = std::to_string(id) + ".png";
            engine::Texture picture(16, 16);
            picture.Fill(engine::Color{0.2f, 0.5f, 0.8f, 1.0f});
            const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
            WriteData(alphabet.imagesPath + name, std::string(png.begin(), png.end()));
            list.push_back({{"id", id},
                            {"letter", engine::Utf::ToUtf8(std::u16string(1, letter))},
                            {"images", engine::Json::array({{{"id", id}, {"image", {{"raster", name}}}}})}});
            ++id;
        }
        // A failed ASSERT leaves only this helper and the caller runs on. When the call came from
        // SetUp, GoogleTest then skips the test body.
        ASSERT_TRUE(alphabet.UpdateFromJson(engine::Json{{"letters", list}}.dump()));
    }

    void TearDown() override
    {
        Alphabet::ResetForTests();
        LettersTest::TearDown();
    }

    // Finds the nth tile of a letter, counting from 0 in the order of lettersDrag. The counter
    // drops only on tiles that show the letter, because the && stops before it on others: with
    // tiles A, D, A and nth 1, the first A lowers it to 0, D leaves it alone and the second A is
    // returned. With no match it records a failure and hands back the first tile so that the test
    // can go on, which needs a list that is not empty.
    static engine::Object& Tile(FirstLetterScreen& screen, char16_t letter, int nth = 0)
    {
        for (engine::Object* tile : screen.lettersDrag)
            if (tile->GetComponent<ItemAnim>()->text == std::u16string(1, letter) && nth-- == 0) return *tile;
        ADD_FAILURE() << "no tile";
        return *screen.lettersDrag.front();
    }

    // A tile held while the hopping looks: the tiles rest at home for 20 s.
    void RestTheHopping(FirstLetterScreen& screen)
    {
        engine::Object& held = *screen.lettersDrag.front();
        Press(held.Position());
        // The hold is long enough for one look of the hopping to fall inside it. The rest of 20 s
        // starts somewhere in these 2 s and another 1.5 s pass below, so at least 16.5 s remain on
        // return. Checks that need still tiles have to fit into that time.
        Run(2.0);
        Release();
        Run(1.5);
    }

    // Reads what a picture holds: "_" while it is empty, otherwise the letter of the tile it took.
    // The row is the word's index and the column the letter's index within the word; both must
    // exist, as nothing checks them here.
    static std::string Tag(FirstLetterScreen& screen, int row, int col)
    {
        return screen.frames[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]
            ->GetComponent<ItemAnim>()
            ->tag1;
    }
};

TEST_F(TaskFirstLetterTest, RowsOfPicturesAndOneTilePerLetter)
{
    auto& screen = Start<FirstLetterScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    // The sample puts a newline directly before a space. Splitting at each of them separately
    // would leave an empty word between ADA and GO, and with it an empty row of pictures.
    EXPECT_EQ(FirstLetterScreen::Words(*dynamic_cast<TaskFirstLetter*>(task)),
              (std::vector<std::u16string>{u"ADA", u"GO"}))
        << "a line break and a space give no empty word";
    // An ASSERT, since the lines below index both rows.
    ASSERT_EQ(screen.frames.size(), 2u);
    EXPECT_EQ(screen.frames[0].size(), 3u);
    EXPECT_EQ(screen.lettersDrag.size(), 5u);
    // The y axis points up, so the first word has the greater y and the tiles the smallest.
    EXPECT_GT(screen.frames[0][0]->Position().y, screen.frames[1][0]->Position().y);
    EXPECT_GT(screen.frames[1][0]->Position().y, screen.lettersDrag.front()->Position().y + 10.0f)
        << "the tiles lie below the pictures";
    for (const auto& row : screen.frames)
        for (const engine::Object* picture : row)
            EXPECT_EQ(picture->GetComponent<ItemAnim>()->tag1, "_");
}

TEST_F(TaskFirstLetterTest, ALiftDuringAPauseLetsTheTileGo)
{
    auto& screen = Start<FirstLetterScreen>();
    ExpectALiftDuringAPauseLetsGo(screen, *screen.lettersDrag.front());
}

TEST_F(TaskFirstLetterTest, EachWordIsAPictureRowCentredUnderThePreviousOne)
{
    auto& screen = Start<FirstLetterScreen>();
    ASSERT_EQ(screen.frames.size(), 2u);
    const std::u16string words[] = {u"ADA", u"GO"};
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The pictures are children of their row object, so the row and its script are reached
        // through the first picture's parent.
        const engine::Object* row = screen.frames[i].front()->Parent();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Name(), "h_word_" + std::to_string(i));
        const auto* script = row->GetComponent<WordPicRowScript>();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->m_wordText, words[i]);
        EXPECT_EQ(script->letterObjects, screen.frames[i]);
        // The script's letterObjects and the screen's frames list the same objects in the same
        // order, so either can be used to reach a picture by its letter's index.
        const auto& tiles = screen.frames[i];
        // Centred on the row: the first and the last tile mirror each other.
        EXPECT_NEAR(tiles.front()->LocalPosition().x, -tiles.back()->LocalPosition().x, 0.01f);
        EXPECT_NEAR(tiles.front()->LocalPosition().x, script->firstLetterPosX, 0.01f);
        for (std::size_t j = 0; j < tiles.size(); ++j)
        {
            const ItemAnim& anim = *tiles[j]->GetComponent<ItemAnim>();
            EXPECT_EQ(tiles[j]->Name(), "pic_" + std::to_string(i));
            EXPECT_EQ(anim.text, words[i].substr(j, 1));
            EXPECT_NEAR(anim.startPosition.y, script->wordPosY, 0.01f);
            // targetPosition is a world position, the home a picture returns to after a drag, and
            // is therefore compared with Position() rather than LocalPosition().
            EXPECT_NEAR(anim.targetPosition.x, tiles[j]->Position().x, 0.01f);
        }
    }
    // The two rows stand symmetric about the area's middle.
    EXPECT_NEAR(screen.frames[0].front()->LocalPosition().y, -screen.frames[1].front()->LocalPosition().y,
                0.01f);
}

// A word of a right-to-left script is spelled from the row's right end, a number in it still
// reading left to right; a left-to-right word from its left end.
TEST_F(TaskFirstLetterTest, ARightToLeftWordIsSpelledFromTheRowsRightEnd)
{
    const struct Case
    {
        std::u16string word;
        // The letters' indices from left to right.
        std::vector<std::size_t> leftToRight;
    } cases[] = {
        {u"ADA", {0, 1, 2}},
        {u"\u0646\u0648\u0631", {2, 1, 0}},
        {u"\u0646\u0648\u064312", {3, 4, 2, 1, 0}},
    };
    // The factory makes bare objects under the row, without pictures or colliders, so this test
    // exercises the placing alone and needs no alphabet entries for the Arabic letters.
    const WordPicRowScript::TileFactory factory = [](engine::Object& row,
                                                     std::u16string_view) -> engine::Object&
    { return row.GetWorld().CreateObject("tile", &row); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.word));
        auto& row = driver.world.CreateObject("row").AddComponent<WordPicRowScript>();
        row.CreatePicLetters(factory, c.word, 0.0f, {2.0f, 2.0f}, 10.0f, -1.0f, 0, 1.0f);
        ASSERT_EQ(row.letterObjects.size(), c.word.size());
        // k is the place counted from the left and leftToRight[k] the index of the letter expected
        // there. Places are 12 apart, the sum of the 2 and the 10 passed above, and centred on 0:
        // three letters stand at -12, 0 and 12, five at -24, -12, 0, 12 and 24.
        for (std::size_t k = 0; k < c.leftToRight.size(); ++k)
            EXPECT_NEAR(row.letterObjects[c.leftToRight[k]]->LocalPosition().x,
                        12.0f * (static_cast<float>(k) - (static_cast<float>(c.word.size()) - 1.0f) / 2.0f),
                        0.01f)
                << k;
        // This is the place of the word's first letter, not of the leftmost one: -12 for ADA, but
        // +12 for the Arabic word of three letters.
        EXPECT_NEAR(row.firstLetterPosX, row.letterObjects.front()->LocalPosition().x, 0.01f);
    }
}

TEST_F(TaskFirstLetterTest, TilesGoOnlyOnPicturesOfTheirLetterEachPictureTakingOne)
{
    auto& screen = Start<FirstLetterScreen>();
    struct Case
    {
        const char* name;
        char16_t letter;
        int nth;
        int row;
        int col;
        bool placed;
    };
    // The cases share one screen and build on each other. The second fills the first A picture,
    // which is why the third is refused there, and the tile refused in the third is the one
    // accepted by the fourth.
    const Case cases[] = {
        {"D on the A picture: back", u'D', 0, 0, 0, false},
        {"A on the first A picture", u'A', 0, 0, 0, true},
        {"the other A on the filled picture: back", u'A', 1, 0, 0, false},
        {"the other A on the second A picture", u'A', 1, 0, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Object& tile = Tile(screen, c.letter, c.nth);
        // The tile's place is read at the moment of the drag, because a free tile may be in the
        // middle of a hop or on its way back.
        Drag(tile.Position(),
             screen.frames[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)]->Position());
        Run(0.6);
        EXPECT_EQ(tile.GetComponent<ItemAnim>()->isSelected, c.placed);
    }
    EXPECT_EQ(Tag(screen, 0, 0), "A");
    EXPECT_EQ(Tag(screen, 0, 2), "A");
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    // A picture dragged onto its tile takes it.
    Drag(screen.frames[1][0]->Position(), Tile(screen, u'G').Position());
    Run(0.6);
    EXPECT_EQ(Tag(screen, 1, 0), "G");
    EXPECT_TRUE(Tile(screen, u'G').GetComponent<ItemAnim>()->isSelected);
    Leave(screen);
    ASSERT_NE(Stored<TaskFirstLetterResult>(), nullptr);
    // Leaving the screen stores one string for each word with one character for each picture, "_"
    // where it is still empty. Both As are placed but not the D, so ADA becomes "A_A"; the G alone
    // makes GO "G_".
    EXPECT_EQ(Stored<TaskFirstLetterResult>()->words, (std::vector<std::u16string>{u"A_A", u"G_"}));
}

TEST_F(TaskFirstLetterTest, APictureDraggedOntoItsTileBringsTheTileToThePicturesPlace)
{
    auto& screen = Start<FirstLetterScreen>();
    // The tiles have to lie still, since the drag aims at one tile's place and the checks compare
    // positions to within half a unit.
    RestTheHopping(screen);
    engine::Object& picture = *screen.frames[1][0];
    // Taken before the drag, while the picture stands at home. Tile and picture are both expected
    // at this spot afterwards: the picture returns and the tile comes to it.
    const engine::Vec3 home = picture.GetComponent<ItemAnim>()->targetPosition;
    engine::Object& tile = Tile(screen, u'G');
    Drag(picture.Position(), tile.Position());
    Run(1.5);
    EXPECT_TRUE(tile.GetComponent<ItemAnim>()->isSelected);
    EXPECT_NEAR(tile.Position().x, home.x, 0.5f);
    EXPECT_NEAR(tile.Position().y, home.y, 0.5f);
    EXPECT_NEAR(picture.Position().x, home.x, 0.5f) << "the picture went home";
    // A filled picture dragged onto a free tile of its letter gives it nothing more.
    Drag(Tile(screen, u'A').Position(), screen.frames[0][0]->Position());
    Run(1.5);
    ASSERT_EQ(Tag(screen, 0, 0), "A");
    engine::Object& other = Tile(screen, u'A', 1);
    Drag(screen.frames[0][0]->Position(), other.Position());
    Run(1.5);
    EXPECT_FALSE(other.GetComponent<ItemAnim>()->isSelected);
    EXPECT_EQ(Tag(screen, 0, 2), "_");
    // The two are the G and the first A. The second A tile stays free although an empty A picture
    // remains, because only the picture that was dragged is considered.
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
}

TEST_F(TaskFirstLetterTest, ADoubleTapShowsBelowWhichPictureTheTileBelongs)
{
    auto& screen = Start<FirstLetterScreen>();
    // A hop would shift the tile between the two taps and blur the comparisons with its starting
    // place.
    RestTheHopping(screen);
    engine::Object& tile = Tile(screen, u'D');
    const engine::Vec3 start = tile.Position();
    const engine::Vec3 picture = screen.frames[0][1]->Position();
    Tap(start);
    // This tap follows the first with no time run in between, which makes the pair a double tap.
    // The taps half a second apart further down are the counterpart.
    Tap(start);
    EXPECT_EQ(screen.clicked, 0);
    // It comes to rest just below its picture, then goes back.
    const engine::Vec3 below{picture.x,
                             picture.y - (screen.letterPicHeight + PelluviaController::padding / 2.0f), 0.0f};
    // The tile stops below its picture only for a while and then returns, at a moment the test
    // does not know. So each of 40 frames is sampled and the smallest distance kept; z is left
    // out, as only the place on the screen matters.
    float nearest = 1e9f;
    for (int k = 0; k < 40; ++k)
    {
        driver.Step(frame);
        const engine::Vec3 d = tile.Position() - below;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y));
    }
    EXPECT_LT(nearest, 2.0f);
    // The hint only shows where the tile belongs. It must not count as an answer, so the tile
    // stays free and the picture stays empty.
    EXPECT_FALSE(tile.GetComponent<ItemAnim>()->isSelected);
    Run(2.5);
    EXPECT_NEAR(tile.Position().x, start.x, 1.0f) << "and back";
    EXPECT_NEAR(tile.Position().y, start.y, 1.0f);
    EXPECT_EQ(Tag(screen, 0, 1), "_");
    // Taps 0.5 s apart are two first taps.
    Tap(start);
    Run(0.6);
    Tap(start);
    Run(0.5);
    // Had the two taps counted as a double tap, the tile would be away at its picture by now
    // instead of at its start.
    EXPECT_NEAR(tile.Position().y, start.y, 1.0f);
}

TEST_F(TaskFirstLetterTest, APressedPictureShowsAnEnlargedCopyAboveItUntilTheRelease)
{
    auto& screen = Start<FirstLetterScreen>();
    engine::Object& picture = *screen.frames[0][1];
    const engine::Vec3 at = picture.LocalPosition();
    Press(picture.Position());
    Run(0.4);
    engine::Object* zoom = screen.zoomObj.Get();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->Name(), "zoomedPic");
    // The copy is a sibling of the picture, so the local positions of the two can be compared
    // directly.
    EXPECT_EQ(zoom->Parent(), picture.Parent());
    EXPECT_FALSE(zoom->CompareTag("ltrspr"));
    EXPECT_FLOAT_EQ(zoom->LocalScale().x, 2.0f);
    EXPECT_NEAR(zoom->LocalPosition().y, at.y + screen.letterPicHeight + 2.0f * PelluviaController::padding,
                0.5f);
    EXPECT_NEAR(zoom->LocalPosition().z, at.z - 100.0f, 0.5f);
    // The handle turns null when the object itself is destroyed, whereas the plain pointer above
    // would dangle. Together with the check of zoomObj this shows that the copy is really gone and
    // not merely forgotten by the screen.
    const engine::Handle<engine::Object> copy(zoom);
    Release();
    Run(0.7);
    EXPECT_FALSE(copy) << "faded and gone";
    EXPECT_EQ(screen.zoomObj.Get(), nullptr);
}

// A task without areas of its own gives its pictures most of the free height, in a wide window
// and in a tall one: they stand large, above the tiles, and the tiles keep inside their area.
TEST_F(TaskFirstLetterTest, WithoutAreasThePicturesTakeMostOfTheRoom)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(firstLetterTask);
        auto& screen = Start<FirstLetterScreen>();
        ASSERT_TRUE(screen.IsTaskSet());
        // The shorter side is 720 in both windows, so the pictures must be at least 108 units high
        // in each.
        EXPECT_GE(screen.letterPicHeight, 0.15f * std::min(window.x, window.y));
        // Becomes the lowest bottom edge of all pictures; the start value is larger than any place
        // on the screen.
        float picturesLow = 1e9f;
        for (const auto& row : screen.frames)
            for (const engine::Object* picture : row)
                picturesLow = std::min(picturesLow, picture->Position().y - screen.letterPicHeight / 2.0f);
        const engine::Object& area = *screen.lettersDrag.front()->Parent();
        const engine::Vec2 box = engine::BoxCollider::SizeXY(&area);
        for (const engine::Object* tile : screen.lettersDrag)
        {
            // At rest, and at the top of a hop of a picture's height.
            const float rest = area.Position().y + tile->GetComponent<ItemAnim>()->startPosition.y;
            // The collider's size is that of the unscaled tile, so it has to be multiplied by the
            // tile's scale.
            const float half =
                tile->GetComponent<engine::BoxCollider>()->size.y * tile->LocalScale().y / 2.0f;
            EXPECT_LT(rest + half, picturesLow) << "under the pictures";
            // The tile's centre raised by a picture's height and 10 more is compared with the
            // centre line of the lowest row, which lies half a picture above its bottom edge. A
            // hopping tile may thus cover the lower part of those pictures but not reach their
            // middle.
            EXPECT_LT(rest + screen.letterPicHeight + 10.0f, picturesLow + screen.letterPicHeight / 2.0f)
                << "a hop stays below the lower pictures' middle";
            EXPECT_GE(rest - half, area.Position().y - box.y / 2.0f - 0.5f) << "inside its area";
        }
        Leave(screen);
    }
}

// A few tiles in a roomy area stand large enough for a child's finger on a phone's screen, in a
// wide window and in a tall one.
TEST_F(TaskFirstLetterTest, AFewTilesStandFingerSized)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(R"({"id": 1, "type": "first_letter", "points": 2, "data": {"title": "Which letter?",
            "chars": [{"id": 1, "letter": "D"}, {"id": 2, "letter": "G"}]}})");
        auto& screen = Start<FirstLetterScreen>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.lettersDrag.size(), 2u);
        // Scene units of a screen whose shorter side is 720.
        const float unit = 720.0f / std::min(window.x, window.y);
        for (const engine::Object* tile : screen.lettersDrag)
        {
            const float side = tile->GetComponent<engine::BoxCollider>()->size.y * tile->LocalScale().y;
            EXPECT_GE(side * unit, 105.0f);
        }
        Leave(screen);
    }
}

TEST_F(TaskFirstLetterTest, TheTilesHangFromTheAreasTop)
{
    auto& screen = Start<FirstLetterScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object& first = *screen.lettersDrag.front();
    const auto* area = first.Parent()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(area, nullptr);
    const float half = first.GetComponent<engine::BoxCollider>()->size.y * first.LocalScale().y / 2.0f;
    // The distance between two neighbouring columns. It holds only while the first two tiles share
    // a row and fill it from the left, as they do with this alphabet.
    const float step = screen.lettersDrag[1]->GetComponent<ItemAnim>()->startPosition.x -
                       first.GetComponent<ItemAnim>()->startPosition.x;
    // Each tile sits in the middle of a square cell whose side is the step. The first centre lies
    // half a step under the area's top edge, which is half the area's height above its centre, so
    // the free space is left at the bottom.
    EXPECT_NEAR(first.GetComponent<ItemAnim>()->startPosition.y + step / 2.0f, area->size.y / 2.0f, 0.5f);
    // A step no smaller than a tile's side, within half a unit, means that neighbours do not
    // overlap.
    EXPECT_GT(step, 2.0f * half - 0.5f);
}

// In a tall window many tiles take rows of about even length that keep a margin from the
// window's sides, where a full first row stood edge to edge over a short second one.
TEST_F(TaskFirstLetterTest, InATallWindowTheTileRowsComeOutEvenInsideTheWindow)
{
    const engine::Vec2 window{720.0f, 1280.0f};
    ::test::TestScreen::UseMetrics(window);
    UseTask(R"({"id": 1, "type": "first_letter", "points": 2, "data": {"title": "t", "chars": [
        {"id": 1, "letter": "G"}, {"id": 2, "letter": "O"}, {"id": 3, "letter": "D"},
        {"id": 4, "letter": "A"}, {"id": 5, "kind": "newline"}, {"id": 6, "letter": "C"},
        {"id": 7, "letter": "O"}, {"id": 8, "letter": "D"}, {"id": 9, "letter": "A"},
        {"id": 10, "letter": "G"}]}})");
    auto& screen = Start<FirstLetterScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.lettersDrag.size(), 9u);
    // Pairs of a row's height and the number of tiles in it. Tiles whose resting heights differ by
    // less than half a unit count as one row, which absorbs rounding.
    std::vector<std::pair<float, int>> rows;
    for (const engine::Object* tile : screen.lettersDrag)
    {
        const float y = tile->GetComponent<ItemAnim>()->startPosition.y;
        const auto row =
            std::find_if(rows.begin(), rows.end(),
                         [y](const std::pair<float, int>& r) { return std::abs(r.first - y) < 0.5f; });
        if (row == rows.end())
            rows.emplace_back(y, 1);
        else
            ++row->second;
        const float half = tile->GetComponent<engine::BoxCollider>()->size.x * tile->LocalScale().x / 2.0f;
        // Built from the resting place and not from Position(), so that a tile caught moving does
        // not disturb the measure.
        const float x = tile->Parent()->Position().x + tile->GetComponent<ItemAnim>()->startPosition.x;
        EXPECT_LE(std::abs(x) + half, window.x / 2.0f - 2.0f * PelluviaController::padding)
            << "inside the window";
    }
    // At least two rows are needed for the comparison to say anything; it also keeps
    // minmax_element from returning the end of an empty list.
    ASSERT_GE(rows.size(), 2u);
    const auto [fewest, most] = std::minmax_element(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // Nine tiles pass as 5 and 4 or as 3, 3 and 3, while a full row of 6 over one of 3 fails.
    EXPECT_LE(most->second - fewest->second, 1) << "rows of about even length";
    Leave(screen);
}

// Screens alike show tiles alike: in a tall window six tiles stand as large as seven, in rows
// of about even length, rather than in one row shrunk to the window's width: two words of three
// letters and two of four and three, as on the second sample's two screens.
TEST_F(TaskFirstLetterTest, SixTilesStandAsLargeAsSevenInATallWindow)
{
    ::test::TestScreen::UseMetrics({720.0f, 1280.0f});
    // Opens a screen for the given letters, measures the side of its first tile and closes it
    // again, so that two screens can be compared in one test. It uses EXPECT because ASSERT
    // returns without a value, which a lambda returning float cannot do. Without tiles the side is
    // 0, which fails the checks below.
    const auto tileSide = [this](const char* chars, std::size_t count)
    {
        UseTask(std::string(
                    R"({"id": 1, "type": "first_letter", "points": 2, "data": {"title": "t", "chars": )") +
                chars + "}}");
        auto& screen = Start<FirstLetterScreen>();
        EXPECT_TRUE(screen.IsTaskSet());
        EXPECT_EQ(screen.lettersDrag.size(), count);
        float side = 0.0f;
        if (!screen.lettersDrag.empty())
        {
            const engine::Object& tile = *screen.lettersDrag.front();
            side = tile.GetComponent<engine::BoxCollider>()->size.y * tile.LocalScale().y;
        }
        Leave(screen);
        return side;
    };
    const float six =
        tileSide(R"([{"id": 1, "letter": "G"}, {"id": 2, "letter": "O"}, {"id": 3, "letter": "D"},
        {"id": 4, "kind": "newline"}, {"id": 5, "letter": "D"}, {"id": 6, "letter": "A"}, {"id": 7, "letter": "C"}])",
                 6u);
    const float seven =
        tileSide(R"([{"id": 1, "letter": "G"}, {"id": 2, "letter": "O"}, {"id": 3, "letter": "D"},
        {"id": 4, "letter": "A"}, {"id": 5, "kind": "space"}, {"id": 6, "letter": "C"}, {"id": 7, "letter": "O"},
        {"id": 8, "letter": "D"}])",
                 7u);
    // One-sided on purpose: six tiles may stand larger than seven, but not smaller by more than
    // half a unit.
    EXPECT_GE(six, seven - 0.5f);
    EXPECT_GE(six, 130.0f) << "finger-sized";
}

// The tiles fill their rows from the side their letters read from: the first tile stands in
// the leftmost column, or in Arabic the rightmost, and the next one beside it onwards.
TEST_F(TaskFirstLetterTest, TheTilesFillTheirRowsFromTheSideTheLettersReadFrom)
{
    const struct
    {
        const char* name;
        std::u16string alphabet;
        const char* chars;
        // The sign of the reading direction. Multiplying a difference in x by it makes "further
        // along in reading order" positive in both scripts, so one set of checks serves both
        // cases.
        float reading;
    } cases[] = {
        {"left to right", u"ADGOC", nullptr, 1.0f},
        {"Arabic", u"نورسلام",
         R"([{"id": 1, "letter": "ن"}, {"id": 2, "letter": "و"}, {"id": 3, "letter": "ر"},
             {"id": 4, "kind": "space"}, {"id": 5, "letter": "س"}, {"id": 6, "letter": "ل"},
             {"id": 7, "letter": "ا"}, {"id": 8, "letter": "م"}])",
         -1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseAlphabet(c.alphabet);
        // Without letters of its own a case keeps the ADA/GO task from SetUp.
        if (c.chars)
            UseTask(
                std::string(
                    R"({"id": 1, "type": "first_letter", "points": 2, "data": {"title": "t", "chars": )") +
                c.chars + "}}");
        // Both passes use the task id 1, and leaving a screen stores its result, so each pass
        // begins with a new lesson result.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FirstLetterScreen>();
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_GE(screen.lettersDrag.size(), 2u);
        const engine::Vec3 first = screen.lettersDrag[0]->GetComponent<ItemAnim>()->startPosition;
        const engine::Vec3 second = screen.lettersDrag[1]->GetComponent<ItemAnim>()->startPosition;
        // In the Arabic case a tile 100 units left of the first gives -1 * -100 = 100 and passes,
        // while one standing to its right gives a negative number and fails.
        for (const engine::Object* tile : screen.lettersDrag)
            EXPECT_GE(c.reading * (tile->GetComponent<ItemAnim>()->startPosition.x - first.x), -0.5f)
                << "no tile before the first column";
        // Must hold before the next check: the x of a tile in another row would say nothing about
        // the direction of filling.
        ASSERT_NEAR(second.y, first.y, 0.5f) << "the second tile in the first row";
        EXPECT_GT(c.reading * (second.x - first.x), 0.0f);
        Leave(screen);
    }
}

TEST_F(TaskFirstLetterTest, APressHeldWhenTheHoppingLooksRestsItForTwentySeconds)
{
    auto& screen = Start<FirstLetterScreen>();
    // The greatest height of any tile above its resting place at this instant. It starts at 0, so
    // tiles at or below their places do not count.
    const auto highest = [&screen]
    {
        float rise = 0.0f;
        for (const engine::Object* tile : screen.lettersDrag)
            rise = std::max(rise, tile->LocalPosition().y - tile->GetComponent<ItemAnim>()->startPosition.y);
        return rise;
    };
    // Looks every 0.1 s and keeps the maximum, since a hop is brief and a single look at the end
    // could miss it.
    const auto highestOver = [&](double seconds)
    {
        float rise = 0.0f;
        for (double t = 0.0; t < seconds; t += 0.1)
        {
            Run(0.1);
            rise = std::max(rise, highest());
        }
        return rise;
    };
    EXPECT_GT(highestOver(3.0), screen.letterPicHeight / 2.0f) << "the tiles hop";
    RestTheHopping(screen);
    // At least 16.5 s of the rest remain here, so 15 s pass without a hop. The 10 s after that
    // reach beyond the end of the rest, and the hopping must show again within them.
    EXPECT_LT(highestOver(15.0), 1.0f) << "resting";
    EXPECT_GT(highestOver(10.0), screen.letterPicHeight / 2.0f) << "and hopping again";
}

TEST_F(TaskFirstLetterTest, ThePauseIsTheFrameworks)
{
    auto& screen = Start<FirstLetterScreen>();
    ExpectFrameworkPause(screen);
}

TEST_F(TaskFirstLetterTest, AStoredRowComesBackOnItsPicturesAndAStaleOneIsIgnored)
{
    auto stored = std::make_unique<TaskFirstLetterResult>(task->taskId);
    // One string for each word, in the form the screen stores. "AD_" fits the three pictures of
    // ADA. "G_O" has three characters for the two pictures of GO, so the whole row is dropped,
    // even the G that would have matched.
    stored->words = {u"AD_", u"G_O"};
    // Has to happen before the start, because the screen puts stored tiles on their pictures while
    // it opens.
    Store(std::move(stored));
    auto& screen = Start<FirstLetterScreen>();
    EXPECT_EQ(Tag(screen, 0, 0), "A");
    EXPECT_EQ(Tag(screen, 0, 1), "D");
    EXPECT_EQ(Tag(screen, 0, 2), "_");
    EXPECT_EQ(Tag(screen, 1, 0), "_") << "a row of another length is ignored";
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    // Two of five pictures are filled, so the restored task is still open.
    EXPECT_FALSE(IsDone(screen));
    EXPECT_EQ(screen.currStatus, TaskResult::Status::FullyViewed) << "the stored status";
}

TEST_F(TaskFirstLetterTest, NoCharactersOpensTheErrorScreen)
{
    UseTask(
        R"({"id": 1, "type": "first_letter", "data": {"title": "t", "chars": [{"id": 1, "kind": "space"}]}})");
    // Created before the screen starts, as the message is logged during the start.
    engine::LogCapture capture;
    auto& screen = Start<FirstLetterScreen>();
    EXPECT_TRUE(capture.Mentions("No words found"));
    EXPECT_FALSE(screen.IsTaskSet());
}

// The document's letter gives way to the alphabet's letter of the same id once the alphabet's
// pictures are on the device, also when the task was read before they came.
TEST_F(TaskFirstLetterTest, TheAlphabetsLetterReplacesTheDocumentsOne)
{
    // Empties the alphabet that SetUp filled, so that the task is read without it and keeps the
    // document's own "c".
    Alphabet::ResetForTests();
    UseTask(R"({"id": 1, "type": "first_letter", "data": {"title": "t",
        "chars": [{"id": 1, "letter_id": 5, "letter": "c"}, {"id": 2, "letter": "A"}]}})");
    // Confirms the starting point: if the letter were already replaced here, the check after the
    // start would prove nothing.
    ASSERT_EQ(dynamic_cast<TaskFirstLetter*>(task)->flChars[0].letter, u"c") << "read before the alphabet";
    // C is the fifth letter of this string and so gets the id 5 that the task's first character
    // names. The second character names no id and keeps its own letter.
    UseAlphabet(u"ADGOC");
    auto& screen = Start<FirstLetterScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.frames.size(), 1u);
    EXPECT_EQ(screen.frames[0][0]->GetComponent<ItemAnim>()->text, u"C");
    EXPECT_NO_FATAL_FAILURE(Tile(screen, u'C'));
}

// Every letter is shown by a picture of the alphabet: one without a picture ends the task.
TEST_F(TaskFirstLetterTest, ALetterWithoutAPictureEndsTheTaskWithTheTextureWarnings)
{
    // The warning depends on how many pictures are found: A has one and Z has none, so the first
    // case is incomplete, while in the second neither Y nor Z has one.
    const struct Case
    {
        const char* chars;
        const char* warning;
    } cases[] = {
        {R"([{"id": 1, "letter": "A"}, {"id": 2, "letter": "Z"}])", "Not all textures letter set -> exit"},
        {R"([{"id": 1, "letter": "Y"}, {"id": 2, "letter": "Z"}])", "No textures to load, quiting"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.warning);
        UseTask(std::string(R"({"id": 1, "type": "first_letter", "data": {"title": "t", "chars": )") +
                c.chars + "}}");
        engine::LogCapture capture;
        auto& screen = Start<FirstLetterScreen>();
        EXPECT_TRUE(capture.Mentions(c.warning));
        EXPECT_FALSE(screen.IsTaskSet());
        EXPECT_TRUE(screen.lettersDrag.empty()) << "no tiles without every picture";
        // A screen that took no task is ended by destroying its object instead of going through
        // Leave, and a frame is stepped before the next pass opens another.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskFirstLetterTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<FirstLetterScreen>();
    SolveByHand(screen, 40.0);
    // One for each tile; the two As count separately.
    EXPECT_EQ(screen.SelectedAnswCount(), 5);
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test
