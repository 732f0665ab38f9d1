/*
 * Checks the arithmetic of the home grid without building a scene: cells, positions, section
 * bands, and the titles and labels shown with them. Lay feeds icons one by one to a single
 * HomeGridLayout and gathers the placements and bands it returns, which the tests compare with
 * numbers worked out from the constants below. The layout carries rows and bands on from call to
 * call, so icons must be placed in visual order on the same object. The title and label tests call
 * static functions instead, and the titles also read the shared translation tables.
 */
#include "home/HomeGridLayout.h"

#include "settings/AppTextsFormat.h"
#include "settings/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// GoogleTest builds the test's name from this, so each case name has to be unique within its suite
// and consist of letters, digits or underscores.
template <class C>
std::string GridCaseName(const ::testing::TestParamInfo<C>& c)
{
    return c.param.name;
}

// Round sizes that keep the sums easy to follow. Three columns take 3 * 200 + 4 * 20 = 680 of the
// 720 units, and their centres lie at x = -240, -20 and 200, measured from the middle of the
// screen.
constexpr float screenWidth = 720.0f;
constexpr float screenHeight = 1280.0f;
constexpr float padding = 16.0f;
constexpr float iconSize = 200.0f;
constexpr float margin = 20.0f;

// Fills in the sizes shared by the tests. The right-to-left flag is left at its default; the test
// that needs it sets it on the returned value.
HomeGridLayout::Metrics Metrics(int columns, bool adventure = false, bool listButton = false)
{
    HomeGridLayout::Metrics m;
    m.screenWidth = screenWidth;
    m.screenHeight = screenHeight;
    m.padding = padding;
    m.iconSize = iconSize;
    m.iconMargin = margin;
    m.columns = columns;
    m.adventureMode = adventure;
    m.hasListButton = listButton;
    m.btnSizeY = 3.0f * padding;
    return m;
}

// The result of one run: a placement per icon, and the bands of all placements joined into one
// list in the order they were returned.
struct Placed
{
    std::vector<HomeGridLayout::Placement> icons;
    std::vector<HomeGridLayout::Band> bands;
};

// Places the icons of sections of the given sizes (named "S0", "S1", ...) as the grid build
// does; an empty name list lays them out without sections.
Placed Lay(const std::vector<int>& sizes, const HomeGridLayout::Metrics& metrics, bool withSections = true)
{
    std::vector<Lesson::TagProp> tags;
    for (std::size_t s = 0; s < sizes.size(); ++s)
    {
        Lesson::TagProp tag;
        tag.name = "S" + std::to_string(s);
        // Only the second section has a colour, and the tiling differs per section (2.5, 3.5,
        // 4.5), so a band that carries the wrong section's record can be told apart.
        tag.bgColorHex = s == 1 ? "#336699" : "";
        tag.bgTexTiling = 2.5f + static_cast<float>(s);
        tags.push_back(tag);
    }
    // PlaceIcon takes the total number of icons with each call, so it has to be summed up before
    // the first one.
    int slots = 0;
    for (int size : sizes)
        slots += size;
    HomeGridLayout layout(metrics);
    Placed placed;
    // Runs on through all sections, while i starts again in each. For sizes {4, 1, 5} the calls
    // with v = 0, 4 and 5 are the ones that open a section.
    int v = 0;
    for (std::size_t s = 0; s < sizes.size(); ++s)
        for (int i = 0; i < sizes[s]; ++i, ++v)
        {
            const std::string group = withSections ? tags[s].name : "";
            // Without sections the start flag stays false, the group name is empty and no tags are
            // passed, so the sizes only add up to one run of icons.
            HomeGridLayout::Placement p = layout.PlaceIcon(v, withSections && i == 0, slots, group,
                                                           withSections ? &tags : nullptr, withSections);
            // The bands are copied out before the placement is moved into the list; after the move
            // p.bands could no longer be relied on.
            placed.bands.insert(placed.bands.end(), p.bands.begin(), p.bands.end());
            placed.icons.push_back(std::move(p));
        }
    return placed;
}

// The sizes of the sections, the column count and the expected outcome. The cells must have one
// entry per icon, in the order of placing.
struct RowsCase
{
    std::string name;
    std::vector<int> sections;
    int columns;
    // (column, row) per icon in visual order.
    std::vector<std::pair<int, int>> cells;
    // The section each band closes, in order.
    std::vector<std::string> bandSections;
};

class HomeGridRowsTest : public ::testing::TestWithParam<RowsCase>
{
};

TEST_P(HomeGridRowsTest, SectionsStartOnNewRowsWithOneBandEach)
{
    const RowsCase& c = GetParam();
    const Placed placed = Lay(c.sections, Metrics(c.columns));
    // Has to stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(placed.icons.size(), c.cells.size());
    for (std::size_t i = 0; i < c.cells.size(); ++i)
    {
        SCOPED_TRACE("icon " + std::to_string(i));
        EXPECT_EQ(placed.icons[i].column, c.cells[i].first);
        EXPECT_EQ(placed.icons[i].row, c.cells[i].second);
        // The centre of the cell: column 1 gives 20 + 220 + 100 - 360 = -20. Columns are 220
        // apart, and half the screen width moves the origin to the middle.
        const float x = margin + (margin + iconSize) * static_cast<float>(c.cells[i].first) +
                        iconSize / 2.0f - screenWidth / 2.0f;
        EXPECT_FLOAT_EQ(placed.icons[i].position.x, x);
        EXPECT_FLOAT_EQ(placed.icons[i].position.z, -3.0f);
    }
    ASSERT_EQ(placed.bands.size(), c.bandSections.size());
    for (std::size_t b = 0; b < placed.bands.size(); ++b)
    {
        SCOPED_TRACE("band " + std::to_string(b));
        const HomeGridLayout::Band& band = placed.bands[b];
        EXPECT_EQ(band.section.name, c.bandSections[b]);
        // Band numbers start at 1, not at 0.
        EXPECT_EQ(band.nameIndex, static_cast<int>(b) + 1);
        // Only the outer ends of the grid are extended, the top of the first band and the bottom
        // of the last. A single band, as in OneIconOnly, gets both.
        EXPECT_EQ(band.topExtension, b == 0);
        EXPECT_EQ(band.bottomExtension, b + 1 == placed.bands.size());
        // Bands touch: each one's bottom is the next one's top.
        if (b + 1 < placed.bands.size())
        {
            const HomeGridLayout::Band& next = placed.bands[b + 1];
            // A band gives its centre and height, so its top edge is centerY + height / 2. A gap
            // or an overlap between neighbours would show here.
            EXPECT_NEAR(band.bottomEdge, next.centerY + next.height / 2.0f, 0.01f);
        }
        EXPECT_NEAR(band.centerY - band.height / 2.0f, band.bottomEdge, 0.01f);
        // The title's height is relative to the band's centre: 0.55 * 8 * 16 = 70.4 units below
        // the top edge, however tall the band is.
        EXPECT_NEAR(band.titleY, band.height / 2.0f - 0.55f * 8.0f * padding, 0.01f);
    }
}

// The cases differ in how a section ends. FullRowsNeedNoShift ends on a full row, so the next
// section must not skip another one. In FourColumns the first section leaves two cells of row 0
// empty, and the five icons of the second fill row 1 and spill one into row 2.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, HomeGridRowsTest,
    ::testing::Values(
        // 4, 1 and 5 lessons in three columns: rows of 3 + 1, then 1, then 3 + 2.
        RowsCase{"FourOneFive",
                 {4, 1, 5},
                 3,
                 {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}},
                 {"S0", "S1", "S2"}},
        // The very last lesson opens its own section: that band carries its own record.
        RowsCase{"LastLessonAlone", {3, 1}, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, {"S0", "S1"}},
        RowsCase{
            "FullRowsNeedNoShift", {3, 3}, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {"S0", "S1"}},
        RowsCase{"OneIconOnly", {1}, 4, {{0, 0}}, {"S0"}},
        RowsCase{"FourColumns",
                 {2, 5},
                 4,
                 {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}},
                 {"S0", "S1"}}),
    GridCaseName<RowsCase>);

// Shows that the extra height adds up per section. Icons 3, 4 and 5 are in rows 1, 2 and 3 and
// belong to the first, second and third section, so they lie one, two and three title bands lower
// than the pitch alone would put them.
TEST(HomeGridLayoutTest, EachSectionAddsATitleBandAboveItsFirstRow)
{
    const Placed placed = Lay({4, 1, 5}, Metrics(3));
    // The shift is -120 and a title band 144 units high. The first icon's y must then lie between
    // -248 and -176, and with a pitch of 240 the rows below come to -488, -872 and -1256.
    const float shift = -iconSize / 2.0f - margin;
    const float band = 9.0f * padding;
    // Row 0 stands higher than the pitch alone would place it, into its title band (that its
    // cards then stand whole between the title and the bottom bar is the home's pixel test's);
    // without the list button the grid starts one padding higher.
    EXPECT_GT(placed.icons[0].position.y, shift + padding - band);
    EXPECT_LT(placed.icons[0].position.y, shift + padding - band / 2.0f);
    EXPECT_FLOAT_EQ(placed.icons[3].position.y, shift - iconSize * 1.2f + padding - band);
    EXPECT_FLOAT_EQ(placed.icons[4].position.y, shift - iconSize * 1.2f * 2.0f + padding - 2.0f * band);
    EXPECT_FLOAT_EQ(placed.icons[5].position.y, shift - iconSize * 1.2f * 3.0f + padding - 3.0f * band);
    // The first band begins at the first section's title band, the last ends below the last row.
    EXPECT_NEAR(placed.bands.front().centerY + placed.bands.front().height / 2.0f,
                placed.icons[0].position.y + iconSize / 2.0f + band, 0.01f);
    // Icon 9 is the last of the ten and stands in the bottom row; the closing band reaches 144
    // units below its lower edge, as far as the first one reaches above the top row.
    EXPECT_NEAR(placed.bands.back().bottomEdge, placed.icons[9].position.y - iconSize / 2.0f - band, 0.01f);
}

TEST(HomeGridLayoutTest, TheListButtonPushesTheGridDown)
{
    const Placed without = Lay({2}, Metrics(3));
    const Placed with = Lay({2}, Metrics(3, false, true));
    // Seven paddings, 112 units. Both runs place the same two icons, so the button is the only
    // difference between them.
    EXPECT_FLOAT_EQ(without.icons[0].position.y - with.icons[0].position.y,
                    3.0f * padding + 3.0f * padding + padding);
}

TEST(HomeGridLayoutTest, ABandKeepsItsSectionsColourAndTiling)
{
    const Placed placed = Lay({2, 2, 2}, Metrics(3));
    ASSERT_EQ(placed.bands.size(), 3u);
    EXPECT_EQ(placed.bands[1].section.bgColorHex, "#336699");
    EXPECT_FLOAT_EQ(placed.bands[0].section.bgTexTiling, 2.5f);
    EXPECT_FLOAT_EQ(placed.bands[2].section.bgTexTiling, 4.5f);
    // Without a colour of their own, bands alternate translucent green and red.
    EXPECT_FALSE(placed.bands[0].oddGroup);
    // The alternation goes by the band's position and is set even for the second section, which
    // has a colour of its own.
    EXPECT_TRUE(placed.bands[1].oddGroup);
    EXPECT_FALSE(placed.bands[2].oddGroup);
}

// Seven icons fill rows of 3, 3 and 1 with nothing to break them up. The one band starts 144 units
// above the top row and ends 144 below icon 6, the only icon of the last row.
TEST(HomeGridLayoutTest, WithoutSectionsOneBandSpansTheWholeGrid)
{
    const Placed placed = Lay({7}, Metrics(3), false);
    ASSERT_EQ(placed.icons.size(), 7u);
    for (std::size_t i = 0; i < placed.icons.size(); ++i)
    {
        EXPECT_EQ(placed.icons[i].column, static_cast<int>(i) % 3);
        EXPECT_EQ(placed.icons[i].row, static_cast<int>(i) / 3);
    }
    ASSERT_EQ(placed.bands.size(), 1u);
    const HomeGridLayout::Band& band = placed.bands[0];
    EXPECT_NEAR(band.centerY + band.height / 2.0f,
                placed.icons[0].position.y + iconSize / 2.0f + 9.0f * padding, 0.01f);
    EXPECT_NEAR(band.bottomEdge, placed.icons[6].position.y - iconSize / 2.0f - 9.0f * padding, 0.01f);
    EXPECT_TRUE(band.bottomExtension);
}

TEST(HomeGridLayoutTest, AdventureRowsRunBothWays)
{
    const Placed placed = Lay({7}, Metrics(3, true));
    // Odd rows count backwards: icon 3 opens row 1 in column 2, right under icon 2, and icon 6
    // opens row 2 in column 0 under icon 5.
    const std::vector<int> columns = {0, 1, 2, 2, 1, 0, 0};
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(placed.icons[i].column, columns[i]) << "icon " << i;
    // Measured between rows 1 and 2, because row 0 stands off the regular pitch. Both are in the
    // same section, so no title band comes between them and the distance is just 270 units.
    EXPECT_FLOAT_EQ(placed.icons[3].position.y - placed.icons[6].position.y, iconSize * 1.35f);
}

// A right-to-left language reads the grid from the right: each row's first card stands at the
// right edge, so a short row leaves its empty cells on the left, and the next row starts again
// at the right.
TEST(HomeGridLayoutTest, RightToLeftRowsStartAtTheRight)
{
    HomeGridLayout::Metrics rtl = Metrics(3);
    rtl.rightToLeft = true;
    const Placed ltrPlaced = Lay({5}, Metrics(3));
    const Placed rtlPlaced = Lay({5}, rtl);
    for (std::size_t i = 0; i < 5; ++i)
    {
        // The column number remains the logical one, counted in reading order; only x changes its
        // sign. Code that works with columns therefore doesn't depend on the direction.
        EXPECT_EQ(rtlPlaced.icons[i].column, ltrPlaced.icons[i].column) << "icon " << i;
        EXPECT_FLOAT_EQ(rtlPlaced.icons[i].position.x, -ltrPlaced.icons[i].position.x) << "icon " << i;
        EXPECT_FLOAT_EQ(rtlPlaced.icons[i].position.y, ltrPlaced.icons[i].position.y) << "icon " << i;
    }
    // In numbers, the first row stands at 240, 20 and -200, and the short row of two at 240 and
    // 20.
    EXPECT_GT(rtlPlaced.icons[0].position.x, rtlPlaced.icons[1].position.x);
    EXPECT_GT(rtlPlaced.icons[3].position.x, 0.0f) << "the short row's first card stands right";
    EXPECT_GT(rtlPlaced.icons[4].position.x, -iconSize / 2.0f) << "its second one in the middle";
}

// A section's record with the three texts expected from it. The tags are made when the suite is
// set up, before any translations are loaded, so they hold keys and not translated texts.
struct TitleCase
{
    std::string name;
    Lesson::TagProp tag;
    std::string title;
    std::string subtitle;
    std::string groupTitle;
};

class HomeGridTitlesTest : public ::testing::TestWithParam<TitleCase>
{
protected:
    void SetUp() override
    {
        // The tables are static and outlast a test, so TearDown empties them again. The key
        // "tagMissing" is left out on purpose to serve as the untranslated one.
        Localization::translations =
            AppTextsFormat::Tables{{"en", {{"tagKids", "Kids"}, {"tagKidsSub", "Stories for the young"}}}};
    }
    void TearDown() override { Localization::translations = {}; }
};

TEST_P(HomeGridTitlesTest, TitlesComeFromKeysThenTextsThenNames)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(HomeGridLayout::ShownTitle(c.tag), c.title);
    EXPECT_EQ(HomeGridLayout::ShownSubtitle(c.tag), c.subtitle);
    EXPECT_EQ(HomeGridLayout::GroupTitle(c.tag), c.groupTitle);
}

// The arguments go name, title key, title, subtitle key, subtitle. The literal texts are UTF-16,
// while the shown titles are compared as narrow strings.
Lesson::TagProp Tag(std::string name, std::string titleKey, std::u16string title, std::string subtitleKey,
                    std::u16string subtitle)
{
    Lesson::TagProp tag;
    tag.name = std::move(name);
    tag.titleKey = std::move(titleKey);
    tag.title = std::move(title);
    tag.subtitleKey = std::move(subtitleKey);
    tag.subtitle = std::move(subtitle);
    return tag;
}

// A translated key beats the literal title, which beats the section's name. The subtitle comes
// from its key alone, and the group title adds the dash only when there is a subtitle, so no dash
// is left hanging.
INSTANTIATE_TEST_SUITE_P(
    Sections, HomeGridTitlesTest,
    ::testing::Values(TitleCase{"KeysTranslated", Tag("kids", "tagKids", u"Ignored", "tagKidsSub", u""),
                                "Kids", "Stories for the young", "Kids \u2013 Stories for the young"},
                      TitleCase{"UntranslatedSubtitleKeyShowsNone",
                                Tag("kids", "tagKids", u"", "tagMissing", u""), "Kids", "", "Kids"},
                      TitleCase{"LiteralSubtitleIsNeverShown", Tag("kids", "", u"Children", "", u"Literal"),
                                "Children", "", "Children"},
                      TitleCase{"NameWhenNothingElse", Tag("Christmas", "", u"", "", u""), "Christmas", "",
                                "Christmas"}),
    GridCaseName<TitleCase>);

TEST(HomeGridLayoutTest, LessonsListLabelsJoinTheirParts)
{
    Lesson lesson;
    lesson.mrCourse = "M2";
    lesson.mrLesson = "14";
    lesson.bibleRefs = {u"John 3:16", u"Luke 2:1"};
    EXPECT_EQ(HomeGridLayout::MrLabel(lesson), "M2\u201014");
    EXPECT_EQ(HomeGridLayout::BibleRefs(lesson), "John 3:16; Luke 2:1");
    // With the second part gone the label must drop its dash as well, and an empty list of
    // references gives an empty string without a separator.
    lesson.mrLesson.clear();
    lesson.bibleRefs.clear();
    EXPECT_EQ(HomeGridLayout::MrLabel(lesson), "M2");
    EXPECT_EQ(HomeGridLayout::BibleRefs(lesson), "");
}

} // namespace
} // namespace pelluvia
