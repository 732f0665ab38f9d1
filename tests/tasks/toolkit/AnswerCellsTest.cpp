/*
 * Exercises the TaskUtils builders that fill answer cells and open areas with pictures, words,
 * check marks and round sprites. A test makes bare cells or an area, hands them to one builder
 * with textures and texts, then reads the result back from the objects the builder made. Children
 * are found by name ("Image", "Text", "Checkbox", "BubblePlaceholder_" plus the item's number), so
 * renaming one in the builder breaks these tests. Layout is judged from local positions and
 * collider sizes, and ItemAnim tells which item a cell or sprite ended up with.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "tasks/toolkit/CircleSprite.h"

#include "tests/ui/ScreenWorldTest.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

using ItemType = TaskChooseAnswers::ItemType;

// Keeps no state of its own: what the helpers make lives in the world of the base fixture. Calling
// Cells twice in one test gives two sets with the same names, so tests hold on to the returned
// pointers instead of looking cells up by name.
class AnswerCellsTest : public ScreenWorldTest
{
protected:
    // Only the proportions and the pixel count matter to these tests, so one flat colour will do.
    // Use more than 1 x 1 pixel for a picture that should appear, as a single pixel counts as no
    // picture.
    static std::shared_ptr<engine::Texture> Picture(int w, int h)
    {
        return engine::Texture::Solid(w, h, {0.2f, 0.6f, 0.9f, 1.0f});
    }

    // Answer cells of w x h with ids 10, 11, ...
    std::vector<engine::Object*> Cells(int count, float w, float h)
    {
        std::vector<engine::Object*> cells;
        for (int k = 0; k < count; ++k)
        {
            engine::Object& cell = World().CreateObject("CellArea_" + std::to_string(k));
            // The box collider is the one place where the cell's width and height are recorded, so
            // a cell without it would give the layout nothing to measure.
            cell.AddComponent<engine::BoxCollider>().size = {w, h, 0.0f};
            // Marks start at 10 while item ids start at 0, so a mark mistaken for an id, or an id
            // for a mark, shows up as a wrong number.
            cell.AddComponent<ItemAnim>().idMark = 10 + k;
            // Gives the cell a background that can take the item's colour; the order test reads
            // that colour back.
            cell.AddComponent<engine::SlicedSprite>();
            cells.push_back(&cell);
        }
        return cells;
    }

    // Reads the picture's size from the collider on the "Image" child, which stays disabled and
    // serves as a record of the size.
    static engine::Vec2 ImageSize(const engine::Object& cell)
    {
        const engine::Object* image = cell.FindChild("Image");
        // A cell without a picture gives 0 x 0, so a size check fails with readable numbers
        // instead of following a null pointer.
        if (!image) return engine::Vec2(0.0f);
        const auto* box = image->GetComponent<engine::BoxCollider>();
        return {box->size.x, box->size.y};
    }
};

TEST_F(AnswerCellsTest, PicturesKeepTheirProportionsInsideTheCellLimits)
{
    struct Case
    {
        const char* name;
        int texW, texH;
        ItemType type;
        bool withText;
        // The picture grows until one side meets its limit and the other follows from the
        // proportions. With a text below, 200 x 100 stops at width 98 and gets height 98 / 2 = 49,
        // while 100 x 200 stops at height 75 and gets width 37.5. In a Rect cell 100 x 400 stops
        // at height 100 - 2 * 4 = 92, hence width 92 / 4 = 23.
        engine::Vec2 size;
        // Centre of the picture measured from the centre of the cell, whose edges lie at -50 and
        // 50. For the wide picture, 50 - 24.5 - 4 = 21.5 puts its top edge one padding below the
        // cell's top; for the square one in a Rect cell, 4 + 20 - 50 = -26 puts its left edge one
        // padding in from the left.
        engine::Vec2 position;
    };
    // A 100 x 100 cell with padding 4.
    const Case cases[] = {
        {"wide, vertical, width-bound",
         200,
         100,
         ItemType::Square,
         true,
         {98.0f, 49.0f},
         {0.0f, 50 - 24.5f - 4}},
        {"tall, vertical, height-bound",
         100,
         200,
         ItemType::Square,
         true,
         {37.5f, 75.0f},
         {0.0f, 50 - 37.5f - 4}},
        {"no text: larger and centred", 100, 200, ItemType::Square, false, {45.0f, 90.0f}, {0.0f, 0.0f}},
        {"horizontal, width-bound, a padding in from the left",
         100,
         100,
         ItemType::Rect,
         true,
         {40.0f, 40.0f},
         {4 + 20 - 50.0f, 0.0f}},
        {"horizontal, height-bound, a padding clear above and below",
         100,
         400,
         ItemType::Rect,
         true,
         {23.0f, 92.0f},
         {4 + 11.5f - 50.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<engine::Object*> cells = Cells(1, 100.0f, 100.0f);
        // An empty text is what selects the larger, centred layout; the cell type decides whether
        // the picture stands above the words or to their left.
        TaskUtils::CreateImageTextPlholder(cells, {Picture(c.texW, c.texH)}, {c.withText ? "Noah" : ""},
                                           nullptr, {0, 0, 0, 1}, 4.0f, nullptr, false, false, false, false,
                                           c.type);
        const engine::Object* image = cells[0]->FindChild("Image");
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(ImageSize(*cells[0]).x, c.size.x, 1e-3f);
        EXPECT_NEAR(ImageSize(*cells[0]).y, c.size.y, 1e-3f);
        EXPECT_NEAR(image->LocalPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(image->LocalPosition().y, c.position.y, 1e-3f);
        EXPECT_EQ(image->LocalPosition().z, -2.0f);
        EXPECT_FALSE(image->GetComponent<engine::BoxCollider>()->Enabled()) << "it only records the size";
    }
}

TEST_F(AnswerCellsTest, AOnePixelPictureCountsAsNone)
{
    std::vector<engine::Object*> cells = Cells(2, 100.0f, 100.0f);
    // The two ways of having no picture, a one-pixel texture and a null pointer, must give the
    // same result, and the text bubble is still made.
    TaskUtils::CreateImageTextPlholder(cells, {Picture(1, 1), nullptr}, {"a", "b"}, nullptr, {0, 0, 0, 1},
                                       4.0f);
    EXPECT_EQ(cells[0]->FindChild("Image"), nullptr);
    EXPECT_EQ(cells[1]->FindChild("Image"), nullptr);
    EXPECT_NE(cells[0]->FindChild("BubblePlaceholder_0"), nullptr);
}

TEST_F(AnswerCellsTest, AnItemOrderMovesPictureTextColourAndMarkTogether)
{
    std::vector<engine::Object*> cells = Cells(3, 200.0f, 100.0f);
    const std::vector<engine::Color> colours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Read as order[cell] = item: cell 0 shows item 2, cell 1 item 0 and cell 2 item 1. No cell
    // keeps its own item, so any property left behind is noticed.
    const std::vector<int> order = {2, 0, 1};
    TaskUtils::CreateImageTextPlholder(cells, {Picture(10, 10), nullptr, Picture(30, 10)},
                                       {"Ark", "Dove", "Rain"}, &colours, {0, 0, 0, 1}, 4.0f, &order);
    for (int j = 0; j < 3; ++j)
    {
        SCOPED_TRACE(j);
        const int item = order[j];
        const auto* anim = cells[j]->GetComponent<ItemAnim>();
        EXPECT_EQ(anim->itemId, item);
        // Marks have to be collected before the first one is written. Cell 0 takes mark 12 from
        // cell 2, then cell 1 needs the 10 that cell 0 held at the start; reading it late would
        // give 12.
        EXPECT_EQ(anim->idMark, 10 + item) << "the mark of the item's own cell, read before any moved";
        EXPECT_EQ(cells[j]->GetComponent<engine::SlicedSprite>()->GetColor(), colours[item]);
        EXPECT_NE(cells[j]->FindChild("BubblePlaceholder_" + std::to_string(item)), nullptr)
            << "the bubble is named after the item";
        // Item 1 is the one with a null texture, so only cell 2, which shows it, may lack a
        // picture.
        EXPECT_EQ(cells[j]->FindChild("Image") != nullptr, item != 1);
    }
    EXPECT_EQ(cells[0]->GetComponent<ItemAnim>()->text, u"Rain");
}

TEST_F(AnswerCellsTest, BubbleTextsEndAtTheSmallestFontAnyOfThemNeeded)
{
    std::vector<engine::Object*> cells = Cells(2, 200.0f, 60.0f);
    TaskUtils::CreateImageTextPlholder(
        cells, {nullptr, nullptr},
        {"Ark", "And God remembered Noah and every living thing that was with him in the ark"}, nullptr,
        {0, 0, 0, 1}, 4.0f);
    const auto* a = cells[0]->FindChild("BubblePlaceholder_0")->GetComponent<BubbleUI_Script>();
    const auto* b = cells[1]->FindChild("BubblePlaceholder_1")->GetComponent<BubbleUI_Script>();
    // Each bubble could fit its text at a size of its own, so equal sizes show that a second pass
    // has brought them to the smaller one.
    EXPECT_EQ(a->GetFontSize(), b->GetFontSize());
    // The same short text in a cell of the same size, but without a long neighbour, gives the size
    // it would have had. Without this comparison, two bubbles that merely start out equal would
    // also pass.
    std::vector<engine::Object*> alone = Cells(1, 200.0f, 60.0f);
    TaskUtils::CreateImageTextPlholder(alone, {nullptr}, {"Ark"}, nullptr, {0, 0, 0, 1}, 4.0f);
    EXPECT_LT(a->GetFontSize(),
              alone[0]->FindChild("BubblePlaceholder_0")->GetComponent<BubbleUI_Script>()->GetFontSize())
        << "the short text shrinks to the long one's size";
    EXPECT_FALSE(a->GetObject().GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(AnswerCellsTest, ACellShowingAnItemPastTheLastCellIsEqualisedLikeTheOthers)
{
    std::vector<engine::Object*> cells = Cells(2, 200.0f, 60.0f);
    // Two cells show items 3 and 0 out of four. The bubble in cell 0 is therefore called
    // "BubblePlaceholder_3", a number beyond the last cell index, and a pass that looks for
    // bubbles by numbers 0 and 1 alone would skip it.
    const std::vector<int> order = {3, 0};
    TaskUtils::CreateImageTextPlholder(
        cells, {nullptr, nullptr, nullptr, nullptr},
        {"Ark", "Dove", "Rain",
         "And God remembered Noah and every living thing that was with him in the ark"},
        nullptr, {0, 0, 0, 1}, 4.0f, &order);
    const engine::Object* last = cells[0]->FindChild("BubblePlaceholder_3");
    const engine::Object* first = cells[1]->FindChild("BubblePlaceholder_0");
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    // The disabled collider and the shared font size are checked together, since a skipped bubble
    // could miss either.
    EXPECT_FALSE(last->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(last->GetComponent<BubbleUI_Script>()->GetFontSize(),
              first->GetComponent<BubbleUI_Script>()->GetFontSize());
}

TEST_F(AnswerCellsTest, CheckMarkCellsGetACheckBoxRowOrACheckMarkOverAPanel)
{
    // The ninth argument asks for check marks. Without a picture the cell becomes a row with a box
    // and a plain "Text" child, not a text bubble.
    std::vector<engine::Object*> rows = Cells(1, 200.0f, 100.0f);
    TaskUtils::CreateImageTextPlholder(rows, {nullptr}, {"Ark"}, nullptr, {0, 0, 0, 1}, 4.0f, nullptr, false,
                                       true);
    ASSERT_NE(rows[0]->FindChild("Checkbox"), nullptr);
    std::vector<engine::Object*> longRow = Cells(1, 200.0f, 100.0f);
    TaskUtils::CreateImageTextPlholder(longRow, {nullptr},
                                       {"And God remembered Noah and every living thing that was with him"},
                                       nullptr, {0, 0, 0, 1}, 4.0f, nullptr, false, true);
    EXPECT_LT(longRow[0]->FindChild("Text")->GetComponent<IPelText>()->GetFontSize(), 40.0f)
        << "a long label fits below the largest size";
    EXPECT_NE(rows[0]->FindChild("Text"), nullptr);
    EXPECT_FALSE(rows[0]->FindChild("Checkbox")->GetComponent<engine::BoxCollider>()->Enabled());

    std::vector<engine::Object*> filled = Cells(1, 200.0f, 100.0f);
    // The last argument makes the picture fill its cell. At 20 x 10 it has the proportions of the
    // 200 x 100 cell, so it can reach 198 in width without being distorted.
    TaskUtils::CreateImageTextPlholder(filled, {Picture(20, 10)}, {"Ark"}, nullptr, {0, 0, 0, 1}, 4.0f,
                                       nullptr, false, true, false, false, ItemType::Rect, false, true);
    const engine::Object* mark = filled[0]->FindChild("Checkbox");
    ASSERT_NE(mark, nullptr);
    // The mark exists from the start with zero alpha, so its presence alone does not mean that the
    // cell is chosen.
    EXPECT_EQ(mark->GetComponent<engine::SlicedSprite>()->GetColor().a, 0.0f) << "hidden until chosen";
    EXPECT_NEAR(ImageSize(*filled[0]).x, 198.0f, 1e-3f) << "a filled shape covers the cell";
}

TEST_F(AnswerCellsTest, CheckBoxRowsUnderPicturesOfAnyShapeAreAlike)
{
    // A wide picture (a whale) is lower than a tall one (a giraffe): the rows under both keep one
    // box size and one line, and each picture stands in the middle of the same room.
    std::vector<engine::Object*> cells = Cells(2, 100.0f, 100.0f);
    TaskUtils::CreateImageTextPlholder(cells, {Picture(300, 100), Picture(100, 200)}, {"Whale", "Giraffe"},
                                       nullptr, {0, 0, 0, 1}, 4.0f, nullptr, false, true);
    const engine::Object* wide = cells[0]->FindChild("Checkbox");
    const engine::Object* tall = cells[1]->FindChild("Checkbox");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(tall, nullptr);
    // Box size, box position and text line are compared exactly, because none of them may depend
    // on the picture's height. The picture centres get a small tolerance.
    EXPECT_EQ(wide->GetComponent<engine::SlicedSprite>()->Size(),
              tall->GetComponent<engine::SlicedSprite>()->Size());
    EXPECT_EQ(wide->LocalPosition(), tall->LocalPosition());
    EXPECT_EQ(cells[0]->FindChild("Text")->LocalPosition().y, cells[1]->FindChild("Text")->LocalPosition().y);
    EXPECT_NEAR(cells[0]->FindChild("Image")->LocalPosition().y,
                cells[1]->FindChild("Image")->LocalPosition().y, 1e-3f);
}

TEST_F(AnswerCellsTest, WordsBesidePicturesOfAnyWidthStandInOneColumn)
{
    // A wide picture, a tall one and none: the words of all three plates stand in one column,
    // and each picture in the middle of the room left of it.
    std::vector<engine::Object*> cells = Cells(3, 300.0f, 100.0f);
    // The third cell has no picture on purpose: its words must still leave the picture room free,
    // or they would slide out of the column.
    TaskUtils::CreateImageTextPlholder(cells, {Picture(300, 100), Picture(100, 300), nullptr},
                                       {"Sky and sea", "Light", "Land"}, nullptr, {0, 0, 0, 1}, 4.0f, nullptr,
                                       false, false, true, false, ItemType::Rect);
    std::vector<float> words;
    for (int k = 0; k < 3; ++k)
    {
        const engine::Object* bubble = cells[k]->FindChild("BubblePlaceholder_" + std::to_string(k));
        ASSERT_NE(bubble, nullptr);
        words.push_back(bubble->LocalPosition().x);
    }
    EXPECT_NEAR(words[1], words[0], 1e-3f);
    EXPECT_NEAR(words[2], words[0], 1e-3f) << "a plate without a picture keeps the column";
    EXPECT_GT(words[0], 0.0f) << "right of the pictures";
    for (int k = 0; k < 3; ++k)
    {
        const engine::Object* bubble = cells[k]->FindChild("BubblePlaceholder_" + std::to_string(k));
        // Right edge of the bubble, its centre plus half its width. The plate is 300 wide, so its
        // side lies at 150 and the words must end by 150 - 2 * 4 = 142.
        EXPECT_LE(bubble->LocalPosition().x + engine::BoxCollider::SizeXY(bubble).x / 2.0f,
                  150.0f - 2.0f * 4.0f)
            << "the words end two paddings short of the plate's right side";
    }
    EXPECT_NEAR(cells[0]->FindChild("Image")->LocalPosition().x,
                cells[1]->FindChild("Image")->LocalPosition().x, 1e-3f);
}

TEST_F(AnswerCellsTest, CircleSpritesSitScaledInTheirCells)
{
    engine::Object& round = World().CreateObject("round");
    // The template is twice as wide as the cells, 100 against 50, which forces a scale below 1.
    // Depth is left out of the scaling and stays at 1.
    round.AddComponent<engine::BoxCollider>().size = {100.0f, 100.0f, 0.0f};
    round.AddComponent<ItemAnim>();
    round.AddComponent<CircleSprite>();
    // Three cells for two textures: the number of textures decides how many items are made, and
    // the third cell gets none.
    std::vector<engine::Object*> cells = Cells(3, 50.0f, 50.0f);
    const std::vector<engine::Object*> items = TaskUtils::CreateCircleSprites(
        cells, round, {Picture(8, 8), Picture(8, 8)}, {Picture(8, 8), Picture(8, 8)}, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(items.size(), 2u) << "one item per texture";
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->Parent(), cells[i]);
        EXPECT_EQ(items[i]->LocalPosition(), engine::Vec3(0.0f, 0.0f, -5.0f));
        EXPECT_LT(items[i]->LocalScale().x, 1.0f) << "scaled into the smaller cell";
        EXPECT_EQ(items[i]->LocalScale().z, 1.0f);
        const auto* anim = items[i]->GetComponent<ItemAnim>();
        EXPECT_EQ(anim->itemId, i);
        EXPECT_EQ(anim->startPosition, engine::Vec3(0.0f, 0.0f, -5.0f));
        EXPECT_FALSE(items[i]->GetComponent<engine::BoxCollider>()->Enabled());
        EXPECT_NE(items[i]->FindChild("circleTex"), nullptr);
    }
}

TEST_F(AnswerCellsTest, CircleSpritesInAnAreaFollowTheirGrid)
{
    engine::Object& round = World().CreateObject("round");
    round.AddComponent<ItemAnim>();
    round.AddComponent<CircleSprite>();
    engine::Object& area = World().CreateObject("area");
    area.AddComponent<engine::BoxCollider>().size = {600.0f, 400.0f, 0.0f};
    const std::vector<std::shared_ptr<engine::Texture>> pictures(5, Picture(8, 8));
    // Three columns are asked for and the following argument is 0, so the number of rows comes
    // from the pictures: five of them fill one row of three and leave two for a second.
    const std::vector<engine::Object*> items = TaskUtils::CreateCircleSpriteInArea(
        round, {100.0f, 100.0f}, pictures, {}, area, 3, 0, {4.0f, 4.0f}, 0.0f, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(items.size(), 5u);
    std::set<float> rows;
    std::set<float> columns;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object& item = *items[static_cast<std::size_t>(i)];
        EXPECT_EQ(item.Parent(), &area);
        EXPECT_EQ(item.LocalPosition().z, -5.0f);
        // Rounding to whole units before the insert keeps tiny float differences from counting as
        // extra rows or columns.
        rows.insert(std::round(item.LocalPosition().y));
        columns.insert(std::round(item.LocalPosition().x));
        const auto* anim = item.GetComponent<ItemAnim>();
        EXPECT_EQ(anim->itemId, i);
        // The start position is not the resting place here: x and z match the item's, but y is 0
        // for both rows.
        EXPECT_EQ(anim->startPosition, engine::Vec3(item.LocalPosition().x, 0.0f, -5.0f))
            << "the start keeps the column and drops the row";
        EXPECT_NE(item.FindChild("circleTex"), nullptr);
    }
    EXPECT_EQ(rows.size(), 2u) << "three columns complete two rows";
    // Three x positions in the first row plus two in the second, none shared. A last row aligned
    // to the left would reuse two columns and give 3.
    EXPECT_EQ(columns.size(), 5u) << "the shorter last row stands between the columns";
    // Items 0 and 2 are the ends of the first row, so their mean is its middle; items 3 and 4 form
    // the whole second row.
    const float firstRow = (items[0]->LocalPosition().x + items[2]->LocalPosition().x) / 2.0f;
    EXPECT_NEAR((items[3]->LocalPosition().x + items[4]->LocalPosition().x) / 2.0f, firstRow, 0.5f)
        << "in the middle under the first";
}

TEST_F(AnswerCellsTest, ImagesInAnAreaKeepEachPictureProportions)
{
    engine::Object& area = World().CreateObject("area");
    const std::vector<std::shared_ptr<engine::Texture>> pictures{Picture(40, 20), Picture(20, 40),
                                                                 Picture(30, 30)};
    // One name for three pictures does not match, so the list is not used and the objects are
    // called "pic_0" to "pic_2" after the prefix.
    const std::vector<std::string> tooFewNames{"only"};
    const std::vector<engine::Object*> images = TaskUtils::CreateImagesInArea(
        area, {500.0f, 300.0f}, "pic", &tooFewNames, pictures, {4.0f, 4.0f}, {2.0f, 2.0f});
    ASSERT_EQ(images.size(), 3u);
    // Width over height of the textures above: 40 / 20, 20 / 40 and 30 / 30.
    const float ratios[] = {2.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object& image = *images[static_cast<std::size_t>(i)];
        EXPECT_EQ(image.Name(), "pic_" + std::to_string(i));
        EXPECT_EQ(image.Parent(), &area);
        EXPECT_EQ(image.Tag(), "item");
        EXPECT_EQ(image.LocalPosition().z, -5.0f);
        const engine::Vec3 box = image.GetComponent<engine::BoxCollider>()->size;
        EXPECT_NEAR(box.x / box.y, ratios[i], 1e-4f);
        // The area is 500 wide and centred on its origin, so the outer edge of a picture may lie
        // at most 250 from the middle.
        EXPECT_LE(std::abs(image.LocalPosition().x) + box.x / 2.0f, 250.0f + 1e-3f) << "inside the area";
        const auto* anim = image.GetComponent<ItemAnim>();
        EXPECT_EQ(anim->itemId, i);
        EXPECT_EQ(anim->startPosition, image.LocalPosition());
    }
    // One step runs before the children are listed, so that a template removed only at the end of
    // a frame is gone as well.
    driver.Step();
    for (const auto& child : area.Children())
        EXPECT_NE(child->Name(), "sprite") << "the template is gone";
}

} // namespace
} // namespace pelluvia::test
