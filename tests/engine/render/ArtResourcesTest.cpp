/*
 * Checks the art files in the source tree against what is asked of them: packed collections parse,
 * their sprites lie inside the atlas, the names looked up exist, and loose textures decode. The
 * loaders turn a missing file into a null pointer, which the tests assert on before they read a
 * pixel. Collections and textures are found under one resource root, so a picture that is renamed
 * or packed wrongly fails here. The loops trace the current name, so a failure tells which picture
 * it belongs to.
 */
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SpriteCollection.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::FileSystem;
using engine::ImageCodec;
using engine::SpriteCollection;
using engine::Texture;

std::filesystem::path ResourceRoot()
{
    return test::SourceDir() / "resources";
}

// Gives null when the file cannot be read, else what the decoder returns; callers test the pointer
// before use.
std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file)
{
    const auto bytes = FileSystem::ReadBytes(file);
    return bytes ? ImageCodec::Decode(*bytes) : nullptr;
}

// A packed collection as the app reads it: "Collections/<name>.json" over the atlas
// "Collections/<name>.png".
std::shared_ptr<SpriteCollection> LoadCollection(const std::string& name)
{
    // Both files share one stem and lie side by side; if either fails to load, the result is null,
    // so a JSON without its atlas counts as missing.
    const auto folder = ResourceRoot() / "Collections";
    const auto json = FileSystem::ReadText(folder / (name + ".json"));
    auto atlas = LoadPng(folder / (name + ".png"));
    if (!json || !atlas) return nullptr;
    return SpriteCollection::FromJson(*json, {atlas});
}

// Scans the rect up to the first pixel with any alpha. Both ends are cut to whole numbers and the
// far one is left out: x = 3 with width 2 reads columns 3 and 4. An empty rect gives false. The
// rect is not clamped to the texture, so it has to lie inside.
bool HasVisiblePixel(const Texture& atlas, const engine::Rect& r)
{
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x)
            if (atlas.GetPixel32(x, y).a > 0) return true;
    return false;
}

class ArtResourcesTest : public ::testing::Test
{
protected:
    // The echo is a static switch that outlives the fixture, so TearDown turns it on again for the
    // tests that follow; it does not restore an earlier value.
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

TEST_F(ArtResourcesTest, EveryCollectionParsesAndItsSpritesLieInsideTheAtlas)
{
    const auto files = FileSystem::ListFiles(ResourceRoot() / "Collections", "*.json");
    // An unreadable folder and an empty one both stop here; without this the loop could run zero
    // times and the test would pass having checked nothing.
    ASSERT_TRUE(files && !files->empty());
    for (const auto& file : *files)
    {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        const auto collection = LoadCollection(name);
        ASSERT_TRUE(collection);
        // The name the collection carries must equal its file's stem: "FrameCollection.json" has
        // to call itself "FrameCollection".
        EXPECT_EQ(collection->name, name);
        ASSERT_GT(collection->Count(), 0);
        const Texture& atlas = *collection->Atlases().front();
        for (const std::string& spriteName : collection->Names())
        {
            SCOPED_TRACE(spriteName);
            const auto sprite = collection->Find(spriteName);
            const engine::Rect r = sprite->PixelRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_GT(r.width, 0.0f);
            EXPECT_GT(r.height, 0.0f);
            // The far edge is exclusive, so reaching the atlas's size is allowed: x = 96 with
            // width 32 fits an atlas 128 wide.
            EXPECT_LE(r.x + r.width, float(atlas.Width()));
            EXPECT_LE(r.y + r.height, float(atlas.Height()));
            EXPECT_TRUE(HasVisiblePixel(atlas, r));
            // The slices must leave a middle to stretch.
            const engine::Vec4 b = sprite->Border();
            // x and z are taken from the width, y and w from the height. Borders of 8 and 8 in a
            // sprite 40 wide leave 24 to stretch; a sum above the width would make the two slices
            // cross.
            EXPECT_LE(b.x + b.z, r.width);
            EXPECT_LE(b.y + b.w, r.height);
        }
    }
}

// Rects count from the atlas's lower-left corner: a rect read from the top would land on
// other pixels, which these shapes tell apart.
TEST_F(ArtResourcesTest, RectsFromTheLowerLeftFindTheirPictures)
{
    const auto collection = LoadCollection("ButtonIconCollection");
    ASSERT_TRUE(collection);
    const Texture& atlas = *collection->Atlases().front();
    const auto square = collection->Find("square16x16");
    ASSERT_TRUE(square);
    const engine::Rect s = square->PixelRect();
    // The whole square must be opaque, so a rect that slips by even one row or column into clear
    // pixels is caught. ASSERT stops at the first bad pixel in place of one report for each.
    for (int y = int(s.y); y < int(s.y + s.height); ++y)
        for (int x = int(s.x); x < int(s.x + s.width); ++x)
            ASSERT_EQ(atlas.GetPixel32(x, y).a, 255) << x << ", " << y;

    // The tail is wide at its top and pointed at its bottom.
    const auto tail = collection->Find("bubbleTail");
    ASSERT_TRUE(tail);
    const engine::Rect t = tail->PixelRect();
    // The probes below use two columns: this one, and one a fifth of the width in from the left.
    // For a tail at x = 100 that is 50 wide they are 125 and 110.
    const int middle = int(t.x + t.width / 2);
    // y grows upwards, so the far end of the rect is the tail's wide top: near it the left column
    // shows, and near the bottom the same column is clear. Read upside down, these two would swap.
    // The middle column still shows a fifth of the way up, where the tail has narrowed.
    EXPECT_GT(atlas.GetPixel32(int(t.x + t.width * 0.2f), int(t.y + t.height) - 2).a, 200);
    EXPECT_EQ(atlas.GetPixel32(int(t.x + t.width * 0.2f), int(t.y) + 2).a, 0);
    EXPECT_GT(atlas.GetPixel32(middle, int(t.y + t.height * 0.2f)).a, 200);
}

TEST_F(ArtResourcesTest, SpritesTheAppLooksUpExist)
{
    // The outer key is the stem of both the JSON and the atlas. Renaming a sprite in a collection
    // means changing its name here as well. A std::map is walked in key order, so
    // "AchievementsIcon" is checked first, whatever the order written.
    const std::map<std::string, std::vector<std::string>> expected{
        {"ButtonIconCollection",
         {// shapes
          "circleR40", "panelBorder", "panelCircle", "button2", "square16x16", "bubbleTail",
          "angleBracketIcon", "checkbox-on", "checkbox-off", "128x128_circle", "wave_1", "wave_2", "wave_3",
          // the button table's icons
          "arrowIcon", "bibleIcon", "binIcon", "bugIcon", "chatIcon", "checkMarkIcon", "cleanIcon",
          "closeIcon", "closeAppIcon", "editPenIcon", "feedbackIcon", "flagIcon", "giftIcon", "groupIcon",
          "hintIcon", "homeIcon", "heartIcon", "infoIcon", "keyIcon", "lockIcon", "lockIcon2", "musicIcon",
          "musicStoreIcon", "notifyIcon", "paperIcon", "pauseIcon", "playIcon", "questionIcon", "ruIcon",
          "rateIcon", "replayIcon", "rewindIcon", "sendIcon", "gearIcon", "shareAndroidIcon",
          "storiesStoreIcon", "shareiOSIcon", "soundOffIcon", "soundOnIcon", "upIcon", "userBoyIcon",
          "userGirlIcon", "bibleHintIcon", "customIcon", "achievementIcon", "plusIcon", "asteriskIcon",
          "googleIcon", "aboutIcon", "rulesIcon", "storeIcon", "donateIcon", "loopIcon", "loopOneIcon",
          "shuffleIcon", "nextIcon", "stopIcon", "plusBoldIcon", "minusIcon", "replyIcon", "upArrowIcon",
          "fontSizeIcon", "statIcon", "starIcon", "zoomIcon",
          // the drawing panel's magic brush
          "tool_brushMagic"}},
        {"FrameCollection",
         {"texture_stroke",
          "texture_stroke1",
          "texture_ylw_stroke1",
          "WoodenCube128",
          "diamond_final",
          "diamonds_x1",
          "diamonds_x2",
          "diamonds_x3",
          "diamond_0",
          "diamond_7",
          "8primitiv_0",
          "8primitiv_7",
          "backspace_round",
          "backspace_button",
          "codelockFrame",
          "frame_main_circle_o",
          "button_red",
          "letterStone0",
          "letterStone1",
          "letterStone2",
          "inkMark",
          "timerFon",
          "glitter"}},
        {"Icon1Collection",
         {"thumbBorder",     "thumbBackGrd",   "thumbBackGrd_y",   "thumbBackGrd2",      "thumbBackGrd_b2",
          "thumbBackGrd_y2", "titleSpr",       "128xNavibar",      "128xPanel",          "wood-panel",
          "icon-lock",       "icon-star-gray", "icon-star-gold",   "icon-star-frame",    "icon-info",
          "icon-warning",    "icon-alert",     "result-star-gold", "result-star-silver", "score-diamond",
          "treble_clef",     "bible_hint"}},
        {"AchievementsIcon", {"hintUsed",         "pieceOfCake",
                              "rookie",           "professional",
                              "expert",           "alarmClock",
                              "500stars",         "3000diamonds",
                              "readBible",        "painter",
                              "sectionIntro",     "sectionEaster",
                              "sectionChristmas", "goodFriend",
                              "viewer",           "seriesViewer",
                              "crosswordMaster",  "anotherSong",
                              "goodMusicList",    "musicLover",
                              "audioStory",       "goodListener",
                              "storyCollection",  "twoInRow",
                              "threeInRow",       "weekInRow",
                              "replayLesson",     "completeLevel1",
                              "completeLevel2",   "completeLevel3",
                              "completeLevel4",   "lock",
                              "progress",         "back"}},
        {"ChatEmojiCollection",
         {"1F603", "1F604", "1F601", "1F606", "1F605", "1F923", "1F602", "1F642", "1F643", "1F609", "1F610",
          "1F631", "1F621", "1F644", "1F60A", "1F607", "1F60D", "1F929", "263A",  "1F62F", "1F618", "1F917",
          "1F971", "1F972", "1F973", "1F60B", "1F648", "1F649", "1F64A", "1F634", "1F61D", "1F62C", "1F62D",
          "1F60E", "1F9D0", "1F912", "1F915", "1F493", "1F494", "1F4AB", "1F4AF"}},
    };
    for (const auto& [name, sprites] : expected)
    {
        SCOPED_TRACE(name);
        const auto collection = LoadCollection(name);
        // A collection that does not load ends the test, since there is nothing to ask; a missing
        // sprite is just noted, so one run lists every absent name of the collections it reaches.
        ASSERT_TRUE(collection);
        for (const std::string& sprite : sprites)
            EXPECT_TRUE(collection->Has(sprite)) << sprite;
    }
}

TEST_F(ArtResourcesTest, TexturesTheAppLoadsDecode)
{
    // Paths below "Textures" without the extension; a slash names a subfolder, so "Flags/en" is
    // read from Textures/Flags/en.png.
    const char* textures[] = {"splash",
                              "fon",
                              "border_tvk",
                              "donate_tvk",
                              "gift_tvk",
                              "star",
                              "diamond_100",
                              "Particle_spot",
                              "Particle_smoke",
                              "PelluviaStar_Outer",
                              "PelluviaStar_Inner",
                              "Stars/star_contour",
                              "Stars/star_gray_border",
                              "Stars/star_yellow_border",
                              "Stars/star_contour2",
                              "Stars/star_gray_border2",
                              "Stars/star_yellow_border2",
                              "achievements_cup",
                              "helper",
                              "hand-circles",
                              "starsForAchievements",
                              "button-tick",
                              "bg-option",
                              "find_btn1",
                              "emojiIcon",
                              "rookie",
                              "sandClock",
                              "scrollBtn",
                              "primitiv_9s",
                              "primitiv_9s_white",
                              "white_bubble",
                              "point_btnA",
                              "stroke_128x128",
                              "stickers-placeholder",
                              "regularTextures_Christmas_1",
                              "regularTextures_StarAndDiamond",
                              "Flags/en"};
    for (const char* name : textures)
    {
        SCOPED_TRACE(name);
        const auto texture = LoadPng(ResourceRoot() / "Textures" / (std::string(name) + ".png"));
        ASSERT_TRUE(texture);
        // Rules out a picture of a single pixel, which could decode without error.
        EXPECT_GT(texture->Width(), 1);
        EXPECT_GT(texture->Height(), 1);
    }
}

// The pointing hand's fingertip was drawn running off the picture's corner, so the hand showed a
// fingertip cut square. The whole hand lies inside its picture: no pixel on any edge shows.
TEST_F(ArtResourcesTest, TheHandIsDrawnWholeInsideItsPicture)
{
    const auto hand = LoadPng(ResourceRoot() / "Textures" / "helper.png");
    ASSERT_TRUE(hand);
    const int w = hand->Width();
    const int h = hand->Height();
    // Four strips, each one pixel thick, cover the whole rim, the corners twice. The far ones
    // start at w - 1 and h - 1, the last column and row: in a picture 64 wide that is x = 63, and
    // starting at w would read outside it.
    EXPECT_FALSE(HasVisiblePixel(*hand, engine::Rect{0.0f, 0.0f, static_cast<float>(w), 1.0f})) << "top edge";
    EXPECT_FALSE(HasVisiblePixel(*hand, engine::Rect{0.0f, 0.0f, 1.0f, static_cast<float>(h)}))
        << "left edge";
    EXPECT_FALSE(
        HasVisiblePixel(*hand, engine::Rect{static_cast<float>(w - 1), 0.0f, 1.0f, static_cast<float>(h)}))
        << "right edge";
    EXPECT_FALSE(
        HasVisiblePixel(*hand, engine::Rect{0.0f, static_cast<float>(h - 1), static_cast<float>(w), 1.0f}))
        << "bottom edge";
}

} // namespace
