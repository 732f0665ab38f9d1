/*
 * Checks in what order, how fast and how far the lazy loader loads and unloads pictures, against a
 * fake grid that needs no world, files or drawing. FakeSlots answers the loader's questions from
 * plain containers and logs what it is told to load or unload. A test moves `scroll`, calls Update
 * pass after pass and compares the loader's own count and range with the fake's. Init has to come
 * before the first Update, and Done tells when no more passes are needed.
 */
#include "home/IconsLazyLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// GoogleTest appends the result to the test's name, so case names must be unique in their suite
// and use only letters, digits and underscores.
template <class C>
std::string LoaderCaseName(const ::testing::TestParamInfo<C>& c)
{
    return c.param.name;
}

// A grid of `count` slots, one per row of `rowHeight`, seen through a view of `visibleRows`
// rows scrolled down by `scroll` rows; slots listed in `empty` hold no icon.
class FakeSlots final : public IconsLazyLoader::Slots
{
public:
    FakeSlots(int count, int visibleRows) : loaded(static_cast<std::size_t>(count), false), rows(visibleRows)
    {
    }

    int Count() const override { return static_cast<int>(loaded.size()); }
    bool Exists(int slot) const override { return empty.count(slot) == 0; }
    // `dir` is the signed distance in rows to the view: negative above it, positive below, 0
    // inside. With scroll 93 and 12 rows, slot 90 gives -3, slot 110 gives 17 - 11 = 6, and slots
    // 93 to 104 give 0. An empty slot returns false with `dir` 0, so the caller learns no
    // direction from it.
    bool IsVisible(int slot, float& dir) const override
    {
        ++probes;
        dir = 0.0f;
        if (!Exists(slot)) return false;
        const float d = static_cast<float>(slot) - scroll;
        if (d < 0.0f) dir = d;
        if (d > static_cast<float>(rows - 1)) dir = d - static_cast<float>(rows - 1);
        return dir == 0.0f;
    }
    bool LoadingStarted(int slot) const override { return loaded[static_cast<std::size_t>(slot)]; }
    bool Updating(int slot) const override { return updating.count(slot) > 0; }
    void Load(int slot) override
    {
        // The picture counts as loaded at once. A load that takes time exists only where a test
        // lists the slot in `updating`.
        loaded[static_cast<std::size_t>(slot)] = true;
        loadOrder.push_back(slot);
    }
    void Unload(int slot) override
    {
        loaded[static_cast<std::size_t>(slot)] = false;
        ++removals;
    }

    int LoadedCount() const
    {
        int n = 0;
        for (bool l : loaded)
            n += l ? 1 : 0;
        return n;
    }

    std::vector<bool> loaded;
    int rows;
    float scroll = 0.0f;
    std::set<int> empty;
    std::set<int> updating;
    std::vector<int> loadOrder;
    int removals = 0;
    // Mutable because IsVisible is const; it lets the range test bound the cost of the search.
    mutable int probes = 0;
};

struct RangeCase
{
    std::string name;
    int count;
    int visibleRows;
    float scroll;
    // Both ends are inclusive: 0 to 11 is a view of twelve rows.
    int start;
    int end;
};

class VisibleRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(VisibleRangeTest, TheHalvingSearchFindsTheVisibleSlots)
{
    const RangeCase& c = GetParam();
    FakeSlots slots(c.count, c.visibleRows);
    slots.scroll = c.scroll;
    // No case expects -1, so a search that leaves its outputs untouched fails.
    int start = -1;
    int end = -1;
    IconsLazyLoader::GetVisibleIconsIdxs(slots, start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    // Halving, then walking only across the visible slots: far fewer probes than slots.
    if (c.count >= 100)
    {
        // Halving 200 slots takes about 8 probes and the walk crosses 12 visible ones, while a
        // scan from the top down to slot 188 would need far more than 40.
        EXPECT_LT(slots.probes, 40);
    }
}

// With nothing in view the range shrinks to the nearest slot, 199 past the end and 0 above the
// start. An empty grid also gives 0 and 0, so the range alone does not prove that a slot exists.
INSTANTIATE_TEST_SUITE_P(Grids, VisibleRangeTest,
                         ::testing::Values(RangeCase{"NoSlots", 0, 12, 0.0f, 0, 0},
                                           RangeCase{"Top", 200, 12, 0.0f, 0, 11},
                                           RangeCase{"Middle", 200, 12, 93.0f, 93, 104},
                                           RangeCase{"End", 200, 12, 188.0f, 188, 199},
                                           RangeCase{"QuarterDown", 200, 12, 40.0f, 40, 51},
                                           RangeCase{"PastTheEnd", 200, 12, 230.0f, 199, 199},
                                           RangeCase{"AboveTheStart", 200, 12, -30.0f, 0, 0},
                                           RangeCase{"FewerSlotsThanRows", 5, 12, 0.0f, 0, 4}),
                         LoaderCaseName<RangeCase>);

TEST(IconsLazyLoaderTest, AtMostMinAmountPicturesLoadPerPassFromTheMiddleOutwards)
{
    FakeSlots slots(200, 12);
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    loader.Update(slots, 0, false, false, 0, true, 0.0);
    // Range 0..11 from the first pass: middle 5, cursors 5 and 6.
    EXPECT_EQ(slots.loadOrder, (std::vector<int>{5, 6}));
    // The lower cursor steps down from 5 to 4 and the upper one up from 6 to 7.
    loader.Update(slots, 0, false, false, 0, true, 0.0);
    EXPECT_EQ(slots.loadOrder, (std::vector<int>{5, 6, 4, 7}));
    // An amount of 0 loaded the minimum of two pictures a pass; 12 is taken as given, so 2 + 2 +
    // 12 = 16.
    loader.Update(slots, 12, false, false, 0, true, 0.0);
    EXPECT_EQ(slots.LoadedCount(), 16);
    EXPECT_EQ(loader.LoadedCount(), 16);
}

TEST(IconsLazyLoaderTest, AfterScrollingToTheEndOnlyTheWindowKeepsPictures)
{
    FakeSlots slots(200, 12);
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    // Thirty passes of two pictures exceed the 19 wanted ones (12 visible and 7 beyond, slots 0 to
    // 18), so the grid has settled before it is scrolled.
    for (int i = 0; i < 30; ++i)
        loader.Update(slots, 0, false, false, 0, true, 0.0);
    EXPECT_TRUE(slots.loaded[0]);
    EXPECT_TRUE(slots.loaded[18]);
    EXPECT_FALSE(slots.loaded[19]);

    slots.scroll = 188.0f;
    int passes = 0;
    // The limit turns a loader that never finishes into a failed assertion below instead of an
    // endless loop.
    while (passes < 200)
    {
        const int removalsBefore = slots.removals;
        const bool scrolling = passes < 3;
        loader.Update(slots, 0, false, scrolling, scrolling ? 1 : 0, true, 0.0);
        // Unforced and still, one picture goes per pass.
        if (!scrolling)
        {
            EXPECT_LE(slots.removals - removalsBefore, 1);
        }
        ++passes;
        if (loader.Done()) break;
    }
    ASSERT_TRUE(loader.Done());
    EXPECT_EQ(loader.StartVisible(), 188);
    EXPECT_EQ(loader.EndVisible(), 199);
    // The first slot kept is 188 - 7 = 181. No upper bound is needed, because the grid ends with
    // the view at 199.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(slots.loaded[static_cast<std::size_t>(i)], i >= 188 - IconsLazyLoader::windowSlots)
            << "slot " << i;
    EXPECT_EQ(loader.LoadedCount(), slots.LoadedCount());
}

// Pictures come in two a pass while scrolling: those left behind must go as fast, or a long
// scroll piles them up.
TEST(IconsLazyLoaderTest, WhileScrollingEveryPictureThatLeftTheWindowGoesInThePass)
{
    FakeSlots slots(200, 12);
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    for (int i = 0; i < 30; ++i)
        loader.Update(slots, 0, false, false, 0, true, 0.0);
    ASSERT_EQ(slots.LoadedCount(), 12 + IconsLazyLoader::windowSlots);
    // Each jump of 40 leaves the former window wholly behind: at scroll 40 nothing below slot 33
    // may stay, so slots 0 to 18 must all go in that one pass.
    for (const int scroll : {40, 80, 120})
    {
        slots.scroll = static_cast<float>(scroll);
        loader.Update(slots, 0, false, true, 1, true, 0.0);
        for (int i = 0; i < 200; ++i)
            if (slots.loaded[static_cast<std::size_t>(i)])
            {
                EXPECT_GE(i, scroll - IconsLazyLoader::windowSlots)
                    << "slot " << i << " at scroll " << scroll;
            }
        EXPECT_EQ(loader.LoadedCount(), slots.LoadedCount());
    }
}

TEST(IconsLazyLoaderTest, AForcedPassUnloadsEveryFarPictureAtOnce)
{
    FakeSlots slots(200, 12);
    // Marked directly in the fake, so the loader has to find pictures it never loaded itself.
    for (std::size_t i = 0; i < 60; ++i)
        slots.loaded[i] = true;
    slots.updating = {2};
    slots.scroll = 100.0f;
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    // The third argument forces the pass. The view covers slots 100 to 111, which leaves all sixty
    // loaded slots far outside the window.
    loader.Update(slots, 0, true, true, 0, true, 0.0);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(slots.loaded[static_cast<std::size_t>(i)], i == 2)
            << "slot " << i << ": only the updating one stays";
}

TEST(IconsLazyLoaderTest, AFarPictureStillArrivingIsUnloadedOnceItArrived)
{
    FakeSlots slots(100, 12);
    slots.scroll = 80.0f;
    slots.loaded[3] = true;
    slots.updating = {3};
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    for (int i = 0; i < 30; ++i)
        loader.Update(slots, 0, false, i == 0, 0, true, 0.0);
    EXPECT_TRUE(slots.loaded[3]) << "never unloaded while it arrives";
    EXPECT_FALSE(loader.Done()) << "the loader waits for it";
    slots.updating.clear();
    loader.Update(slots, 0, false, false, 0, true, 0.0);
    EXPECT_FALSE(slots.loaded[3]);
    // Unloading and finding nothing left to do are checked in separate passes; Done is only
    // expected after the second.
    loader.Update(slots, 0, false, false, 0, true, 0.0);
    EXPECT_TRUE(loader.Done());
}

TEST(IconsLazyLoaderTest, WithoutUnloadingTheWholeGridLoadsAndNothingIsRemoved)
{
    FakeSlots slots(40, 12);
    slots.scroll = 20.0f;
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    // Two pictures a pass need 20 passes for 40 slots, so the limit leaves room. The sixth
    // argument, false here, turns unloading off and lets the loading run past the window.
    for (int i = 0; i < 40 && !loader.Done(); ++i)
        loader.Update(slots, 0, false, false, 0, false, 0.0);
    EXPECT_TRUE(loader.Done());
    EXPECT_EQ(slots.LoadedCount(), 40);
    EXPECT_EQ(slots.removals, 0);
}

TEST(IconsLazyLoaderTest, ScrollingDownLoadsAheadEverySecondIconFirst)
{
    FakeSlots slots(200, 12);
    slots.scroll = 50.0f;
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    loader.Update(slots, 8, false, true, 1, true, 0.0);
    // Middle 55: cursor A 55, 57, 59, ...; cursor B 56, 58, ...
    EXPECT_EQ(slots.loadOrder, (std::vector<int>{55, 56, 57, 58, 59, 60, 61, 62}));
    slots.loadOrder.clear();
    loader.Update(slots, 8, false, true, 1, true, 0.0);
    // The slots ahead end at 61 + 7 = 68; only then does the loader turn to those above the
    // middle, 54 and 53.
    EXPECT_EQ(slots.loadOrder, (std::vector<int>{63, 64, 65, 66, 67, 68, 54, 53}));
}

TEST(IconsLazyLoaderTest, ADelayAbove76StartsDone)
{
    FakeSlots slots(50, 12);
    IconsLazyLoader loader;
    loader.Init(77, 0.0);
    EXPECT_TRUE(loader.Done());
    // A second Init on the same loader also has to clear the Done state left by the first.
    loader.Init(76, 0.0);
    EXPECT_FALSE(loader.Done());
}

TEST(IconsLazyLoaderTest, EmptySlotsAreSkipped)
{
    FakeSlots slots(30, 12);
    slots.empty = {5, 6, 7};
    IconsLazyLoader loader;
    loader.Init(1, 0.0);
    for (int i = 0; i < 40 && !loader.Done(); ++i)
        loader.Update(slots, 0, false, false, 0, true, 0.0);
    for (int i : slots.empty)
        EXPECT_FALSE(slots.loaded[static_cast<std::size_t>(i)]);
    // An empty slot ends the walk across the visible ones: the range starts after it.
    EXPECT_EQ(loader.StartVisible(), 8);
    // Slot 4 lies outside the found range of 8 to 11 but within the window around it, so it still
    // loads; 18 is again 11 + 7.
    EXPECT_TRUE(slots.loaded[4]);
    EXPECT_TRUE(slots.loaded[18]);
}

} // namespace
} // namespace pelluvia
