/*
 * Reads tasks built from groups, pairs, phrases, slides and pictures out of groups.json and checks
 * the fields of the resulting models. ReadAs serves the fixed cases; the tests that vary one value
 * take a case as JSON, overwrite a key, read it and cast the result. Apart from parsing, the
 * checks cover which paths get a folder, which texts get an en dash, how many stars a task is
 * worth and which flags follow from its view. Malformed input either falls back to a default or
 * fails the whole task, and the tests keep these two outcomes apart.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskClassify.h"
#include "content/tasks/TaskColorizeImage.h"
#include "content/tasks/TaskMatch.h"
#include "content/tasks/TaskSlideshow.h"
#include "content/tasks/TaskSort.h"
#include "content/tasks/TaskTextsMap.h"

namespace pelluvia::test
{
namespace
{

using TaskGroupsTest = TaskTest;

TEST_F(TaskGroupsTest, ClassifyReadsGroupsLayoutAndProperties)
{
    auto task = ReadAs<TaskClassify>("groups.json", "classify");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->rows, 1);
    EXPECT_EQ(task->cols, 2);
    EXPECT_EQ(task->view, TaskClassify::View::Smileys);
    EXPECT_EQ(task->viewStr, "smileys");
    EXPECT_TRUE(task->IsScrollMode());
    EXPECT_TRUE(task->inOrderMode);
    EXPECT_EQ(task->AnswerStarsCount(), 7);
    EXPECT_TRUE(task->isDoneButtonStarsAlwaysCorrect);
    EXPECT_EQ(task->questionAlignment, engine::Anchor::UpperCenter);
    EXPECT_EQ(task->questionOffset, engine::Vec2(0.0f, 5.0f));
    EXPECT_EQ(task->answerOffset, engine::Vec2(0.0f, -3.0f));
    EXPECT_TRUE(task->cropCellBgImage);
    EXPECT_FLOAT_EQ(task->groupNameOffset, 2.5f);
    EXPECT_EQ(task->groupNameFontSize, 36);
    // The alpha is a byte divided by 255, here 128 / 255 or about 0.502. The outer parentheses are
    // needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(task->groupNameFontColor, (engine::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(task->groupNameAlignment, engine::Anchor::LowerCenter);
    EXPECT_FLOAT_EQ(task->crystal_blinking_delay, 2.0f);
    EXPECT_EQ(task->animGroups.size(), 1u);
    EXPECT_EQ(task->animFrames.size(), 1u);

    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(task->itemGroups.size(), 3u);
    const itemGroup& first = task->itemGroups[0];
    EXPECT_TRUE(first.title.empty());
    EXPECT_EQ(first.position, 1);
    ASSERT_EQ(first.items.size(), 3u);
    EXPECT_EQ(first.items[1].colorBg, "#fff");
    // Item pictures and the group's background stay as bare file names, while the group's own
    // picture and the skeleton's json path get the raster folder. Code that loads them must not
    // treat them alike.
    EXPECT_EQ(first.items[2].imagePath, "c.png");
    EXPECT_EQ(first.imagePath, Raster("g.png"));
    EXPECT_EQ(first.imageBgPath, "bg.png");
    // The skeleton is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(first.storySpine.has_value());
    EXPECT_EQ(first.storySpine->jsonPath, Raster("g.json"));
    EXPECT_TRUE(task->itemGroups[1].title.empty());
    EXPECT_EQ(task->itemGroups[2].title, u"Group \u2013 three");
    // An item's picture may also be written as the pictures of other parts are: by its "raster".
    EXPECT_EQ(task->itemGroups[2].items[0].imagePath, "d.png");
    // An item without a usable picture stays in the group with an empty path, so item positions do
    // not shift.
    EXPECT_TRUE(task->itemGroups[2].items[1].imagePath.empty());
    EXPECT_EQ(task->ThumbnailAlias(), "tn_classify");
}

TEST_F(TaskGroupsTest, ClassifyLayoutsAndAlignments)
{
    // Pairs of rows and columns: "4" is a 2 by 2 grid, "3" is three rows in one column, "2ns"
    // stacks two cells and "2we" puts them side by side. An unknown or empty layout gives 0 by 0,
    // so a caller that divides by these values has to expect zero.
    const std::tuple<std::string_view, int, int> layouts[] = {
        {"4", 2, 2}, {"3", 3, 1}, {"2ns", 2, 1}, {"2we", 1, 2}, {"1", 1, 1}, {"5", 0, 0}, {"", 0, 0}};
    for (const auto& [layout, rows, cols] : layouts)
    {
        SCOPED_TRACE(std::string(layout));
        engine::Json node = Case("groups.json", "classify_layouts");
        node["data"]["layout"] = std::string(layout);
        // Read returns the base class, so ownership is released and passed on through the cast. A
        // task of another class becomes null and stops at the next line.
        auto task = std::unique_ptr<TaskClassify>(dynamic_cast<TaskClassify*>(Read(node).release()));
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->rows, rows);
        EXPECT_EQ(task->cols, cols);
        // The view and the question alignment keep their defaults whichever layout is written.
        EXPECT_EQ(task->view, TaskClassify::View::Default);
        EXPECT_EQ(task->viewStr, "default");
        EXPECT_EQ(task->questionAlignment, engine::Anchor::MiddleCenter);
    }
}

TEST_F(TaskGroupsTest, ClassifyGroupNameFontSizeReplacesTheDefaultFromOne)
{
    // Sizes below one are replaced by 36; one is the smallest size that is kept, so 0 gives 36 but
    // 1 gives 1.
    const std::pair<int, int> sizes[] = {{-2, 36}, {0, 36}, {1, 1}, {48, 48}};
    for (const auto& [written, expected] : sizes)
    {
        SCOPED_TRACE(written);
        engine::Json node = Case("groups.json", "classify");
        node["additional_data"]["group_name_properties"]["font_size"] = written;
        auto task = std::unique_ptr<TaskClassify>(dynamic_cast<TaskClassify*>(Read(node).release()));
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->groupNameFontSize, expected);
    }
}

TEST_F(TaskGroupsTest, SortKeepsItemsAsPlainData)
{
    auto sort = ReadAs<TaskSort>("groups.json", "sort");
    EXPECT_EQ(sort->answers, (std::vector<std::u16string>{u"One \u2013 two", u"Two"}));
    // A missing picture gives the bare folder.
    EXPECT_EQ(sort->imagesPath, (std::vector<std::string>{Raster("1.png"), Raster("")}));
    // The whole sorting counts as one star, not one per item.
    EXPECT_EQ(sort->AnswerStarsCount(), 1);
}

TEST_F(TaskGroupsTest, MatchCountsAndOrdersItems)
{
    auto stickers = ReadAs<TaskMatch>("groups.json", "match_stickers");
    ASSERT_EQ(stickers->matchItems.size(), 3u);
    EXPECT_EQ(stickers->matchItems[0].id, 4);
    EXPECT_EQ(stickers->matchItems[0].part1ImagePath, Raster("a.png"));
    // The second part is kept as text even when it consists of digits.
    EXPECT_EQ(stickers->matchItems[0].part2Text, u"12");
    EXPECT_TRUE(stickers->matchItems[1].part1ImagePath.empty());
    EXPECT_EQ(stickers->matchItems[1].part2ImagePath, Raster("p2.png"));
    std::vector<int> byPart2;
    for (const MatchItem& item : stickers->matchItemsOrderedByPart2)
        byPart2.push_back(item.id);
    // The ids run 4, 5, 6 in the main list; by their second part, item 4 moves to the end.
    EXPECT_EQ(byPart2, (std::vector<int>{5, 6, 4}));
    // Both entries have id 4 but are separate objects, so changing an item in one list does not
    // change it in the other.
    EXPECT_NE(&stickers->matchItems[0], &stickers->matchItemsOrderedByPart2[2]);
    // The number of stars is not simply the number of items: three items give two stars.
    EXPECT_EQ(stickers->AnswerStarsCount(), 2);
    EXPECT_TRUE(stickers->isShowCheckMarkButton);
    EXPECT_FALSE(stickers->isDoneButtonStarsAlwaysCorrect);

    auto puzzle = ReadAs<TaskMatch>("groups.json", "match_puzzle");
    EXPECT_EQ(puzzle->view, "puzzle");
    EXPECT_EQ(puzzle->AnswerStarsCount(), 2);
    // The two flags are the reverse of those in the sticker view.
    EXPECT_FALSE(puzzle->isShowCheckMarkButton);
    EXPECT_TRUE(puzzle->isDoneButtonStarsAlwaysCorrect);

    auto other = ReadAs<TaskMatch>("groups.json", "match_other");
    EXPECT_EQ(other->view, "default");
    EXPECT_EQ(other->AnswerStarsCount(), 1);
}

TEST_F(TaskGroupsTest, TextsMapReadsPhrasesOnlyWithAView)
{
    auto map = ReadAs<TaskTextsMap>("groups.json", "texts_map");
    EXPECT_EQ(map->text, u"Page \u2013 one");
    EXPECT_TRUE(map->isAnimated);
    EXPECT_EQ(map->imagePath, Raster("map.png"));
    EXPECT_EQ(map->Size, engine::Vec2(300.0f, 200.0f));
    ASSERT_EQ(map->phData.size(), 1u);
    const phrasesData& phrase = map->phData[0];
    EXPECT_EQ(phrase.start_keyTop, engine::Vec3(1.0f, 2.0f, 3.0f));
    // The start frame's bottom point comes out as zero although its top point is filled, so the
    // points of a frame are read independently.
    EXPECT_EQ(phrase.start_keyBottom, engine::Vec3(0.0f));
    EXPECT_FLOAT_EQ(phrase.start_timestamp, 1.5f);
    EXPECT_EQ(phrase.end_keyTop, engine::Vec3(7.0f, 8.0f, 9.0f));
    // This text is expected with its plain hyphen, unlike the page text above, which has an en
    // dash.
    EXPECT_EQ(phrase.phrasesText, u"As - is");
    // 1.0 and 1.5 are exact in binary floating point, so the vectors can be compared without a
    // tolerance.
    EXPECT_EQ(phrase.highlight_ts, (std::vector<float>{1.0f, 1.5f}));
    EXPECT_EQ(map->AnswerStarsCount(), 0);
    EXPECT_TRUE(map->isDoneButtonStarsAlwaysCorrect);

    auto background = ReadAs<TaskTextsMap>("groups.json", "texts_map_background");
    EXPECT_FALSE(background->isAnimated);
    EXPECT_EQ(background->Size, engine::Vec2(640.0f, 480.0f));

    auto plain = ReadAs<TaskTextsMap>("groups.json", "texts_map_without_view");
    EXPECT_EQ(plain->text, u"Plain");
    // Without a view the text is still read, but the picture and the phrases are left empty.
    EXPECT_TRUE(plain->imagePath.empty());
    EXPECT_TRUE(plain->phData.empty());
}

TEST_F(TaskGroupsTest, PhraseKeyFramesNeedExactlyThreeNumbers)
{
    // Two numbers are not padded and four are not cut off: both give the zero point, just as an
    // empty array does.
    const std::pair<engine::Json, engine::Vec3> points[] = {
        {engine::Json::array({1, 2}), engine::Vec3(0.0f)},
        {engine::Json::array({1, 2, 3}), engine::Vec3(1.0f, 2.0f, 3.0f)},
        {engine::Json::array({1, 2, 3, 4}), engine::Vec3(0.0f)},
        {engine::Json::array(), engine::Vec3(0.0f)}};
    for (const auto& [written, expected] : points)
    {
        SCOPED_TRACE(written.dump());
        engine::Json node = Case("groups.json", "texts_map");
        // Replaces one point of the first phrase and leaves the rest of the case intact, so the
        // phrase itself must survive a malformed point.
        node["data"]["phrases"][0]["end_keyframe"]["bottom"] = written;
        auto map = std::unique_ptr<TaskTextsMap>(dynamic_cast<TaskTextsMap*>(Read(node).release()));
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->phData.size(), 1u);
        EXPECT_EQ(map->phData[0].end_keyBottom, expected);
    }
}

TEST_F(TaskGroupsTest, SlideshowSlides)
{
    auto show = ReadAs<TaskSlideshow>("groups.json", "slideshow");
    EXPECT_TRUE(show->isAutoPlayEnabled);
    ASSERT_EQ(show->slides.size(), 2u);
    EXPECT_EQ(show->slides[0].text, u"One \u2013 two");
    EXPECT_EQ(show->slides[0].imagePath, Raster("1.png"));
    EXPECT_FLOAT_EQ(show->slides[0].timestamp, 3.25f);
    EXPECT_EQ(show->slides[0].fitMode, PelTextBase::TextFitMode::FitEachLine);
    EXPECT_TRUE(show->slides[1].text.empty());
    // -1 marks a slide without a time of its own; zero would be a valid time, so the two must stay
    // distinct.
    EXPECT_FLOAT_EQ(show->slides[1].timestamp, -1.0f);
    EXPECT_TRUE(show->slides[1].imagePath.empty());
    // With data the show is worth no stars and suppresses the reward panel. Without data reading
    // ends early, and the task keeps one star and its panel.
    for (std::string_view name : {"slideshow", "slideshow_without_data"})
    {
        SCOPED_TRACE(std::string(name));
        auto task = ReadAs<TaskSlideshow>("groups.json", name);
        EXPECT_EQ(task->AnswerStarsCount(), name == "slideshow" ? 0 : 1);
        EXPECT_EQ(task->notShowRewardPanel, name == "slideshow");
    }
    // One message for three reads, since the first read and the first pass of the loop both have
    // data.
    EXPECT_EQ(log.Containing("Slideshow data is NULL, returning.").size(), 1u);
}

TEST_F(TaskGroupsTest, ColouringImagesAndLineArt)
{
    auto task = ReadAs<TaskColorizeImage>("groups.json", "colorize");
    ASSERT_EQ(task->images.size(), 1u);
    const ColorableImage& image = task->images[0];
    EXPECT_EQ(image.imageId, 3);
    EXPECT_EQ(image.title, u"As - is");
    EXPECT_EQ(image.text, u"Paint \u2013 it");
    EXPECT_EQ(image.vectorImagePath, "/lessons/images/vector/12/p.svg");
    EXPECT_TRUE(image.rasterImagePath.empty());
    EXPECT_EQ(image.voiceoverAudioPath, "/lessons/audios/12/p.ogg");
    // Black comes first in all three colouring cases, followed by what the case adds: white here,
    // nothing in the dots case.
    EXPECT_EQ(task->nonColorableColors, (std::vector<engine::Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}}));
    EXPECT_FALSE(task->newMaskMode);
    EXPECT_TRUE(task->drawingOnly);
    EXPECT_EQ(task->AnswerStarsCount(), 1);
    EXPECT_TRUE(task->isShowCheckMarkButton);
    EXPECT_FALSE(task->isShowHandHelper);
    EXPECT_EQ(task->ThumbnailAlias(), "tn_colorize");

    auto dots = ReadAs<TaskColorizeImage>("groups.json", "colorize_dots");
    EXPECT_EQ(dots->view, TaskColorizeImage::View::ByDots);
    // Switching the view to dots also changes the drawing mode, the check mark button, the star
    // count and the thumbnail.
    EXPECT_FALSE(dots->drawingOnly);
    EXPECT_FALSE(dots->isShowCheckMarkButton);
    EXPECT_EQ(dots->AnswerStarsCount(), 2);
    EXPECT_EQ(dots->nonColorableColors, (std::vector<engine::Color32>{{0, 0, 0, 255}}));
    EXPECT_EQ(dots->ThumbnailAlias(), "tn_draw_by_dots");

    auto bad = ReadAs<TaskColorizeImage>("groups.json", "colorize_bad_colour");
    // A colour that cannot be parsed is not dropped; it is added as transparent black, with all
    // four channels zero. The leading space is enough to make it invalid.
    EXPECT_EQ(bad->nonColorableColors, (std::vector<engine::Color32>{{0, 0, 0, 255}, {0, 0, 0, 0}}));
    EXPECT_EQ(log.Containing("HexToColor32 : string is not html Color! = ' ffffff'").size(), 1u);

    // A missing picture list is not replaced by a default: the read returns null and the reason
    // names the key.
    EXPECT_EQ(ReadCase("groups.json", "colorize_without_images"), nullptr);
    EXPECT_NE(failure.find("images"), std::string::npos);
}

} // namespace
} // namespace pelluvia::test
