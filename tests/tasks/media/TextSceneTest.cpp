/*
 * Builds text pages in a test world and checks what they leave there: the objects and their
 * positions, the cut texts, the rows a search keeps, and the state shared with the rest of the
 * app. A typical test creates a page through a factory, reads its scrolled content back by object
 * name, acts through the page's own click methods and steps the driver, because a search or a
 * delayed close finishes only after time has passed. The last search text and the app's settings
 * live in statics that outlast a page, so the fixture calls ResetAppState before and after each
 * test.
 */
#include "tasks/media/TextScene.h"

#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/PelluviaController.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScorePanel.h"
#include "scores/StarScorePanel.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

using Items = std::vector<TextScene::InfoItem>;

// The braces fill LessonInfo by position: index, title, group, label, references. A row with
// references but no label therefore has to pass "" for the label, as the Genesis rows do.
TextScene::LessonInfo LessonRow(int idx, std::string title, std::string group, std::string label = "",
                                std::string refs = "")
{
    return {idx, std::move(title), std::move(group), std::move(label), std::move(refs)};
}

// Every descendant of `root` named `name`, depth first in child order.
void Collect(const engine::Object& root, std::string_view name, std::vector<engine::Object*>& found)
{
    // Only children are compared, so `root` itself is never part of the result. The walk goes on
    // below a match too, and nested objects of the same name are found as well.
    for (const auto& child : root.Children())
    {
        if (child->Name() == name) found.push_back(child.get());
        Collect(*child, name, found);
    }
}

// The pointers are borrowed from the tree and hold only as long as those objects live. Fetch them
// again after a search or a reopened page instead of keeping an old result.
std::vector<engine::Object*> Named(const engine::Object& root, std::string_view name)
{
    std::vector<engine::Object*> found;
    Collect(root, name, found);
    return found;
}

// Null means either that the icon has no child of that name or that the child carries no text
// component. Tests use it both to reach a text and to prove that a line was not built.
IPelText* TextOf(const engine::Object& icon, std::string_view name)
{
    const engine::Object* child = icon.FindChild(name);
    return child ? child->GetComponent<IPelText>() : nullptr;
}

// A 1280 x 720 screen (p = 9) on the fixed-advance test font, with the app's pictures and the
// Objects root every page stands under.
class TextSceneTest : public ::test::TextTestWorld
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on settings
        // that could not be opened.
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        // The two lists run in parallel: "en" belongs to "en-us" and "ru" to "ru-ru", so an added
        // language needs an entry at the same place in both.
        Localization::availableLangShortCodes = {"en", "ru"};
        Localization::availableLangFullCodes = {"en-us", "ru-ru"};
        Settings::SetLanguage("en");
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = p;
        driver.world.GetOrAddSystem<engine::Resources>().SetRoot(::test::SourceDir() / "resources");
        // Each test gets a new fixture, so the controller's static pointers must be set to this
        // world's root before a factory is called. Both names refer to the same object here.
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;
        driver.Step();
    }
    void TearDown() override { ::test::ResetAppState(); }

    TextScene& List(const Items& items, float step = 60.0f, bool isSearch = true)
    {
        TextScene* page =
            TextScene::CreateTextScene("LessonsListScene", "All lessons", &items, 22, step, isSearch);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A page without scrolled content gives an empty list, so a caller's size check fails with a
    // message and no null pointer is followed.
    std::vector<engine::Object*> Icons(const TextScene& page) const
    {
        const engine::Object* scrolled = page.TextsScrolled();
        return scrolled ? Named(*scrolled, "textItemContainer") : std::vector<engine::Object*>{};
    }
    // Rows without a button are left out, so plain lines give no id. The ids come in the order of
    // the icons, which lets a test compare both the choice of rows and their sequence with one
    // vector.
    std::vector<int> ShownIds(const TextScene& page) const
    {
        std::vector<int> ids;
        for (const engine::Object* icon : Icons(page))
            if (const auto* button = icon->GetComponent<ButtonS>()) ids.push_back(button->Id());
        return ids;
    }
    // Types into the search field and presses its button; the search takes 0.1 s.
    void Search(TextScene& page, std::u16string_view text)
    {
        // A fatal assertion here ends this helper only; the calling test goes on and fails at its
        // own checks.
        ASSERT_NE(page.InputText(), nullptr);
        page.InputText()->SetText(text);
        page.OnClickFindBtn();
        driver.Steps(12);
    }

    static constexpr float p = 9.0f;
    const engine::ScopedTempFolder folder{"pelluvia-text-scene"};
};

// Several tests rely on the exact make-up of these rows. Each index equals the row's position, the
// groups hold two rows each, only row 2 has a label and only row 3 lacks references. "genesis"
// matches rows 0 and 1 through their references, while "jonah" matches row 2 alone.
const Items sampleLessons = {
    LessonRow(0, "Creation", "Old Testament", "", "Genesis 1-2"),
    LessonRow(1, "Noah and the Big Boat", "Old Testament", "", "Genesis 6-9"),
    LessonRow(2, "Jonah and the Whale", "Prophets", "MR2", "Jonah 1-4"),
    LessonRow(3, "Good Choices", "Prophets"),
};

// ---- factories ----

TEST_F(TextSceneTest, FactoriesBuildNothingWithoutEntriesAndFillTheScreenForAZeroSize)
{
    EXPECT_EQ(TextScene::CreateTextScene("AboutScene", "About", nullptr), nullptr);
    EXPECT_TRUE(PelluviaController::oObjects->Children().empty()) << "nothing is built without entries";

    engine::Object& parent = driver.world.CreateObject("Menu");
    TextScene* area =
        TextScene::CreateCustomArea("ScrollViewGK", &parent, {0.0f, 40.0f, -5.0f}, {0.0f, 0.0f});
    ASSERT_NE(area, nullptr);
    // A zero size becomes the screen less one padding on each side: 1280 - 18 = 1262 wide and 720
    // - 18 = 702 high.
    EXPECT_EQ(area->Size(), engine::Vec2(1280.0f - 2.0f * p, 720.0f - 2.0f * p));
    EXPECT_EQ(area->GetObject().Parent(), &parent);
    EXPECT_EQ(area->GetObject().Name(), "ScrollViewGK");
    EXPECT_EQ(area->GetObject().LocalPosition(), engine::Vec3(0.0f, 40.0f, -5.0f));
    EXPECT_EQ(TextScene::OpenPage(), nullptr) << "a custom area is part of its screen, not a page";

    TextScene* sized =
        TextScene::CreateCustomArea("ScrollViewBV", &parent, {}, {600.0f, 200.0f}, "Story", true);
    ASSERT_NE(sized, nullptr);
    // A given size is taken as it is, with no padding subtracted.
    EXPECT_EQ(sized->Size(), engine::Vec2(600.0f, 200.0f));
}

TEST_F(TextSceneTest, PagesStandUnderTheObjectsRootAtTheirDepthsAndSizes)
{
    // `k` is the number of paddings taken off the width and the height. With p = 9 the new
    // navigation gives 1265.6 x 705.6 and the old one 1262 x 702.
    struct Case
    {
        const char* name;
        bool newNavi;
        float k;
    };
    const Case cases[] = {{"new navigation", true, 1.6f}, {"old navigation", false, 2.0f}};
    const Items lines = {std::string("Every lesson tells a story."), std::string("Play the tasks.")};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PelluviaController::IsNewNavi = c.newNavi;
        TextScene* page =
            TextScene::CreateTextScene("HowToPlayScene", "How to play", &lines, 36, 0.0f, false);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetObject().Parent(), PelluviaController::oObjects.Get());
        EXPECT_EQ(page->GetObject().Name(), "HowToPlayScene");
        EXPECT_FLOAT_EQ(page->GetObject().LocalPosition().z, -300.0f);
        EXPECT_EQ(page->Size(), engine::Vec2(1280.0f - c.k * p, 720.0f - c.k * p));
        EXPECT_EQ(TextScene::OpenPage(), page);
        EXPECT_EQ(page->InputText(), nullptr) << "no search field without isSearch";
        EXPECT_EQ(page->AllLessonsInfoList().size(), 2u);
        // Destroyed at once, so the next round does not start with this page still open.
        driver.world.DestroyImmediate(page->GetObject());
    }

    // The loop ends with the old navigation switched on, and the verse page is measured in that
    // state. Its depth is -410, where the list pages stand at -300.
    TextScene* verse =
        TextScene::CreateBibleTextScene("ScrollViewBV", "Bible story", "  In the beginning.  ", "Gen 1");
    ASSERT_NE(verse, nullptr);
    EXPECT_FLOAT_EQ(verse->GetObject().LocalPosition().z, -410.0f);
    EXPECT_EQ(verse->Size(), engine::Vec2(1280.0f - 2.0f * p, 720.0f - 2.0f * p));
    // The page keeps the verse as it was passed in, outer spaces included; trimming touches only
    // the text on screen, which the next test reads.
    EXPECT_EQ(verse->Verse(), "  In the beginning.  ");
    EXPECT_EQ(verse->Refer(), "Gen 1");
    EXPECT_EQ(TextScene::OpenPage("ScrollViewBV"), verse);
    // Asking by name gives null when the open page has a different name, even though a page is
    // open.
    EXPECT_EQ(TextScene::OpenPage("LessonsListScene"), nullptr);
}

// The verse is shown trimmed, the reference a padding unit under it, and the scrolled content
// holds both with 4p to spare.
TEST_F(TextSceneTest, TheVersePageScrollsTheVerseAndItsReference)
{
    TextScene* page = TextScene::CreateBibleTextScene(
        "ScrollViewBV", "Bible story", "\n In the beginning God created the heavens and the earth. ",
        "Genesis 1:1");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->TextsScrolled(), nullptr);
    const engine::Object* verseObj = page->TextsScrolled()->FindDeep("oVerseTextUI");
    const engine::Object* referObj = page->TextsScrolled()->FindDeep("oVerseTextRef");
    ASSERT_NE(verseObj, nullptr);
    ASSERT_NE(referObj, nullptr);
    IPelText* verse = verseObj->GetComponent<IPelText>();
    IPelText* refer = referObj->GetComponent<IPelText>();
    EXPECT_EQ(verse->Text(), u"In the beginning God created the heavens and the earth.");
    EXPECT_EQ(refer->Text(), u"Genesis 1:1");
    const float verseHeight = verse->RenderedHeight();
    EXPECT_GT(verseHeight, 24.0f) << "the verse wraps in its box";
    // Positions go down from the top of the content, so the reference sits at minus the verse's
    // rendered height minus 9. It has to follow the measured height, since the verse wraps to a
    // varying number of lines.
    EXPECT_FLOAT_EQ(referObj->LocalPosition().y, -verseHeight - p);
    ASSERT_NE(page->Scroll(), nullptr);
    const float content = verseHeight + refer->RenderedHeight() + 4.0f * p;
    // The content is never smaller than the view. A short verse gets the view's own height, and a
    // long one gets both texts plus 36.
    EXPECT_FLOAT_EQ(page->Scroll()->ContentSize().y, std::max(content, page->scrollViewSize.y));
}

// ---- list layout ----

TEST_F(TextSceneTest, AListStepsItsItemsByTheStepAndGivesGroupHeadersAtLeastThreePaddingsMore)
{
    TextScene& page = List(sampleLessons);
    const std::vector<engine::Object*> icons = Icons(page);
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(Named(*page.TextsScrolled(), "groupText").size(), 2u) << "one header per group";
    EXPECT_FLOAT_EQ(icons[0]->LocalPosition().y - icons[1]->LocalPosition().y, 60.0f);
    EXPECT_FLOAT_EQ(icons[2]->LocalPosition().y - icons[3]->LocalPosition().y, 60.0f);
    // With p = 9 the gap across a group border is at least 60 + 27 + 60 = 147, against 60 inside a
    // group. The check is a lower bound because a header may take more room.
    EXPECT_GE(icons[1]->LocalPosition().y - icons[2]->LocalPosition().y, 60.0f + 3.0f * p + 60.0f)
        << "the second group's header takes at least 3p + 60";
    EXPECT_EQ(ShownIds(page), (std::vector<int>{0, 1, 2, 3}));
    for (const engine::Object* icon : icons)
    {
        const auto* box = icon->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->size.y, 60.0f) << "the whole row takes the tap";
    }
    IPelText* labelled = TextOf(*icons[2], "itemText");
    ASSERT_NE(labelled, nullptr);
    // A label goes in front of the title with " : " between them. Rows with an empty label show
    // the title alone.
    EXPECT_EQ(labelled->Text(), u"MR2 : Jonah and the Whale");
    EXPECT_EQ(TextOf(*icons[3], "itemDesc"), nullptr) << "no reference line without references";
}

TEST_F(TextSceneTest, LongTitlesAndReferencesAreCutToTheListWidthWithAnEllipsis)
{
    const std::string longTitle(200, 'a');
    const std::string longRefs(300, 'b');
    const Items items = {LessonRow(0, longTitle, "G", "", longRefs),
                         LessonRow(1, "Two\nlines", "G", "", "Gen 1")};
    TextScene& page = List(items);
    const std::vector<engine::Object*> icons = Icons(page);
    ASSERT_EQ(icons.size(), 2u);
    // The limit is 97.5 percent of the view's width after 27 units are taken off. The title and
    // the reference line are both held to it.
    const float maxWidth = 0.975f * (page.scrollViewSize.x - 3.0f * p);

    IPelText* title = TextOf(*icons[0], "itemText");
    ASSERT_NE(title, nullptr);
    const std::u16string shown = title->Text();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), u'\u2026');
    EXPECT_LT(shown.size(), longTitle.size());
    EXPECT_LE(title->PreferredWidth(), maxWidth);

    IPelText* refs = TextOf(*icons[0], "itemDesc");
    ASSERT_NE(refs, nullptr);
    const std::u16string refsShown = refs->Text();
    EXPECT_EQ(refsShown.substr(0, 3), u"<i>");
    // substr(size - 5) needs at least five characters, because the unsigned subtraction would wrap
    // on a shorter text. Those five are the ellipsis and the four of "</i>": the cut is made
    // inside the tags, so the italic markup stays closed.
    ASSERT_GE(refsShown.size(), 5u);
    EXPECT_EQ(refsShown.substr(refsShown.size() - 5), u"\u2026</i>");
    EXPECT_LT(refsShown.size(), longRefs.size());
    EXPECT_LE(refs->PreferredWidth(), maxWidth);

    IPelText* short1 = TextOf(*icons[1], "itemText");
    ASSERT_NE(short1, nullptr);
    EXPECT_EQ(short1->Text(), u"Two \u2013 lines") << "line feeds become a dash, nothing is cut";
    EXPECT_EQ(TextOf(*icons[1], "itemDesc")->Text(), u"<i>Gen 1</i>");
}

TEST_F(TextSceneTest, PlainLinesWithoutStepTakeTheirOwnHeightAndCannotBeTapped)
{
    const Items lines = {std::string("One"), std::string(std::string(150, 'x') + " wraps onto a second line"),
                         std::string("Three")};
    TextScene* page = TextScene::CreateTextScene("HowToPlayScene", "How to play", &lines, 36, 0.0f, false);
    ASSERT_NE(page, nullptr);
    const std::vector<engine::Object*> icons = Icons(*page);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_TRUE(Named(*page->TextsScrolled(), "groupText").empty());
    // Neighbours are compared in pairs, so the loop stops one short of the end. With a step of 0
    // the distance comes from the upper row's own text height plus 9, and the wrapped second line
    // pushes the third further down.
    for (std::size_t i = 0; i + 1 < icons.size(); ++i)
    {
        IPelText* text = TextOf(*icons[i], "itemText");
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(icons[i]->LocalPosition().y - icons[i + 1]->LocalPosition().y,
                        text->PreferredHeight() + p);
        EXPECT_EQ(icons[i]->GetComponent<ButtonS>(), nullptr);
    }
    EXPECT_GT(TextOf(*icons[1], "itemText")->PreferredHeight(),
              TextOf(*icons[0], "itemText")->PreferredHeight());
}

// ---- search ----

TEST(TextSceneFilterTest, FiltersLessonsByEveryFieldIgnoringCaseAndFoldingYoInRussian)
{
    const engine::ScopedTempFolder folder{"pelluvia-text-filter"};
    ::test::ResetAppState();
    ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
    Localization::availableLangShortCodes = {"en", "ru"};
    Localization::availableLangFullCodes = {"en-us", "ru-ru"};
    // Each lesson's index must equal its position here, because the loop below uses it to look up
    // the original entry. The plain line stands last so that it does not shift them.
    const Items items = {
        LessonRow(0, "\u0401\u043b\u043a\u0430", "Group one"),             // Ёлка
        LessonRow(1, "\u0435\u043b\u043a\u0430 \u0438 \u0451\u0436", "G"), // елка и ёж
        LessonRow(2, "Noah", "Old Testament", "MR7", "Genesis 6-9"),
        std::string("a plain line about Noah"),
    };
    struct Case
    {
        const char* name;
        const char* language;
        std::string search;
        std::vector<int> found;
    };
    // In Russian both the search and the fields are compared in lower case with ё read as е: "елк"
    // meets "елка" in rows 0 and 1. In English "Ёлка" keeps its ё, so the same search finds row 1
    // only.
    const Case cases[] = {
        {"е finds ё and Ё", "ru", "\u0435\u043b\u043a", {0, 1}},
        {"ё finds е", "ru", "\u0451\u043b\u043a\u0430", {0, 1}},
        {"upper Ё finds lower е", "ru", "\u0401\u041b\u041a\u0410", {0, 1}},
        {"upper Е finds ё", "ru", "\u0415\u0416", {1}},
        {"no folding outside Russian", "en", "\u0435\u043b\u043a", {1}},
        {"title, any case", "en", "nOaH", {2}},
        {"label", "en", "mr7", {2}},
        {"group title", "en", "testament", {2}},
        {"references", "en", "6-9", {2}},
        {"nothing", "en", "whale", {}},
        {"empty keeps every lesson, no plain line", "en", "", {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The filter takes no language argument; folding follows the current setting, which must
        // therefore be set before the call.
        Settings::SetLanguage(c.language);
        const Items found = TextScene::FilterLessonsList(items, c.search);
        std::vector<int> ids;
        for (const auto& item : found)
        {
            const auto* lesson = std::get_if<TextScene::LessonInfo>(&item);
            ASSERT_NE(lesson, nullptr) << "plain lines are left out";
            ids.push_back(lesson->idx);
            const auto& original =
                std::get<TextScene::LessonInfo>(items[static_cast<std::size_t>(lesson->idx)]);
            // Lower case and folding serve the comparison only. A found lesson carries its title
            // as written, so "Ёлка" does not come back as "елка".
            EXPECT_EQ(lesson->title, original.title) << "entries stay unchanged";
        }
        EXPECT_EQ(ids, c.found);
    }
    ::test::ResetAppState();
}

TEST_F(TextSceneTest, TheListReopensFilteredByTheLastSearchAndAnEmptyFieldShowsAll)
{
    // A pointer, not a reference, because the page is destroyed and built again below while the
    // test goes on with the new one.
    TextScene* page = &List(sampleLessons);
    ASSERT_NE(page->GetObject().FindChild("btnSearch"), nullptr);
    Search(*page, u"genesis");
    EXPECT_EQ(ShownIds(*page), (std::vector<int>{0, 1}));
    EXPECT_EQ(TextScene::LastSearchText(), "genesis");
    EXPECT_EQ(page->AllLessonsInfoList().size(), 4u) << "the entries are kept whole";

    // The search text has to survive the page's destruction. The new page then starts with rows 0
    // and 1 and with "genesis" already in its field, without a press on the button.
    driver.world.DestroyImmediate(page->GetObject());
    page = &List(sampleLessons);
    EXPECT_EQ(ShownIds(*page), (std::vector<int>{0, 1})) << "reopened with the last search";
    ASSERT_NE(page->InputText(), nullptr);
    EXPECT_EQ(page->InputText()->Text(), u"genesis");

    const Items lines = {std::string("Every lesson tells a story.")};
    // The reopened list still stands while this page is built. The page is destroyed again before
    // any step runs, and the test returns to the list afterwards.
    TextScene* howTo = TextScene::CreateTextScene("HowToPlayScene", "How to play", &lines, 36, 0.0f, false);
    ASSERT_NE(howTo, nullptr);
    EXPECT_EQ(Icons(*howTo).size(), 1u) << "a page without search is not filtered by the last search";
    driver.world.DestroyImmediate(howTo->GetObject());

    // The find button is not pressed here: the page notices the emptied field by itself within
    // three steps and also clears the stored search.
    page->InputText()->SetText(u"");
    driver.Steps(3);
    EXPECT_EQ(ShownIds(*page), (std::vector<int>{0, 1, 2, 3})) << "an emptied field shows every lesson";
    EXPECT_EQ(TextScene::LastSearchText(), "");
}

TEST_F(TextSceneTest, ASecondSearchWhileOneRunsIsIgnored)
{
    TextScene& page = List(sampleLessons);
    page.InputText()->SetText(u"jonah");
    page.OnClickFindBtn();
    // The field already reads "noah" when the first search finishes, yet the result is Jonah's
    // row. The text that counts is the one present at the accepted press.
    page.InputText()->SetText(u"noah");
    page.OnClickFindBtn();
    driver.Steps(12);
    EXPECT_EQ(ShownIds(page), (std::vector<int>{2}));
    EXPECT_EQ(TextScene::LastSearchText(), "jonah");
}

// ---- taps and closing ----

TEST_F(TextSceneTest, ATapWhileTheListScrollsDoesNothing)
{
    TextScene& page = List(sampleLessons);
    // The subscription is tied to an object of the world, and the handlers write into vectors of
    // this test by reference.
    engine::Object& owner = driver.world.CreateObject("Home");
    std::vector<int> picks;
    page.SubscribeOnTextItemClick(owner, [&picks](int idx) { picks.push_back(idx); });
    // Set by hand to stand in for a moving list. The same tap is repeated with the flag cleared,
    // which shows that the flag alone held it back.
    page.scrolling = true;
    page.OnClickTextAsBtn(2);
    EXPECT_TRUE(picks.empty());
    page.scrolling = false;
    page.OnClickTextAsBtn(2);
    EXPECT_EQ(picks, std::vector<int>{2});

    std::vector<int> replaced;
    page.SubscribeOnTextItemClick(owner, [&replaced](int idx) { replaced.push_back(idx); });
    page.OnClickTextAsBtn(3);
    EXPECT_EQ(picks, std::vector<int>{2}) << "a new handler replaces the old one";
    EXPECT_EQ(replaced, std::vector<int>{3});
}

TEST_F(TextSceneTest, ClosingRestoresThePanelsAndTheLessonObjectsAndPopsTheScene)
{
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    StarScorePanel* stars = StarScorePanel::Instance();
    ASSERT_NE(diamonds, nullptr);
    ASSERT_NE(stars, nullptr);
    // The two panels get different modes, so a page that kept one value for both, or mixed them
    // up, would fail the checks after closing.
    diamonds->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
    stars->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    engine::Object& owner = driver.world.CreateObject("Wiring");
    std::vector<bool> shown;
    TextScene::lessonObjectsShowRequested.Subscribe(owner, [&shown](bool value) { shown.push_back(value); });
    AppRoot::SetSceneNameAndSendEvent("HomeScene", false, true);
    // Set before the page opens so that the check below can see the loader clear it.
    BackController::isBackPrevent = true;

    TextScene* page = PelluviaController::LoadTextScene<TextScene>("LessonsListScene", "All lessons",
                                                                   &sampleLessons, 22, 60.0f, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(AppRoot::LastActiveScene(), "LessonsListScene");
    EXPECT_EQ(diamonds->CurrentVisibilityMode(), ScorePanel::NEVER_VISIBLE);
    EXPECT_EQ(stars->CurrentVisibilityMode(), ScorePanel::NEVER_VISIBLE);
    EXPECT_EQ(shown, std::vector<bool>{false});
    EXPECT_FALSE(BackController::isBackPrevent) << "the back key is allowed again";

    // The second call asks for no delay, but the first close is already pending and stays in
    // charge. Otherwise the page would be gone after six steps, or the scene stack would lose
    // "HomeScene" as well.
    page->ReturnToPreviousScene(0.2f);
    page->ReturnToPreviousScene(0.0f);
    driver.Steps(6);
    EXPECT_EQ(TextScene::OpenPage(), page) << "still open before the delay";
    EXPECT_EQ(diamonds->CurrentVisibilityMode(), ScorePanel::NEVER_VISIBLE);
    driver.Steps(10);
    EXPECT_EQ(TextScene::OpenPage(), nullptr);
    EXPECT_EQ(diamonds->CurrentVisibilityMode(), ScorePanel::ALWAYS_VISIBLE);
    EXPECT_EQ(stars->CurrentVisibilityMode(), ScorePanel::VISIBLE_ON_NEW_SCORE);
    // Opening sends false and closing sends true, one time each; a repeated close would add
    // another true.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"HomeScene"})) << "popped once";
}

// A screen change that takes the page down sets the counters for the new screen itself (after
// the page's destruction was asked for): only a closing page gives its modes back.
TEST_F(TextSceneTest, APageTakenDownByAScreenChangeLeavesTheCountersToTheNewScreen)
{
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    diamonds->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
    TextScene* page = TextScene::CreateBibleTextScene("ScrollViewGK", "Key verse", "Love", "John 3:16");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(diamonds->CurrentVisibilityMode(), ScorePanel::NEVER_VISIBLE);
    // Destroy takes effect with the next step, unlike DestroyImmediate. The mode set on the
    // following line thus falls between the request and the real destruction, and a page that
    // restored its saved ALWAYS_VISIBLE while being destroyed would overwrite it.
    driver.world.Destroy(page->GetObject());
    diamonds->SetVisibilityMode(ScorePanel::VISIBLE_ON_NEW_SCORE);
    driver.Step();
    EXPECT_EQ(TextScene::OpenPage(), nullptr);
    EXPECT_EQ(diamonds->CurrentVisibilityMode(), ScorePanel::VISIBLE_ON_NEW_SCORE);
}

} // namespace
} // namespace pelluvia
