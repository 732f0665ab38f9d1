/*
 * Renders text pages in a window and saves a picture of each, with pixel checks where a wrong
 * layout would show in the colours. The fixture resets the app and loads the sample texts. A test
 * then calls Open() before it builds its page, steps the shot so that frames run, and saves the
 * picture. When no window can be opened, the test skips.
 */
#include "tasks/media/TextScene.h"

#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SampleLessons.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/PelInputText.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// The pages on the app's 1280 x 720 window with the sample texts.
class TextScenePixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        ASSERT_TRUE(::test::LoadSampleAppTexts());
        Settings::SetLanguage("en");
    }
    void TearDown() override { ::test::ResetAppState(); }

    // Reports failure instead of skipping by itself: GTEST_SKIP returns from the function it
    // stands in, so the decision is left to the test body.
    bool Open()
    {
        if (!shot.Open()) return false;
        ::test::TestScreen::UseWindow(shot);
        return true;
    }

    // The rows the home screen lists for the sample lessons: title, section with its subtitle,
    // references.
    static std::vector<TextScene::InfoItem> SampleLessonRows()
    {
        const std::filesystem::path source = ::test::SourceDir() / "sample-content";
        const auto content = nlohmann::json::parse(*engine::FileSystem::ReadText(source / "content.json"));
        const auto& section = content["sections"][0];
        const std::string group = section["title"]["en"].get<std::string>() + " \u2013 " +
                                  section["subtitle"]["en"].get<std::string>();
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(source / "lessons"))
            files.push_back(entry.path());
        // directory_iterator gives files in no fixed order; without the sort the rows, and the
        // numbers they get below, could differ between machines.
        std::sort(files.begin(), files.end());
        std::vector<TextScene::InfoItem> rows;
        for (const auto& file : files)
        {
            const auto lesson = nlohmann::json::parse(*engine::FileSystem::ReadText(file));
            std::string refs;
            for (const auto& ref : lesson["bible_refs"])
                refs += (refs.empty() ? "" : "; ") + ref.get<std::string>();
            // rows.size() is read before the new entry goes in, so the first file gets 0, the next
            // 1, and an index equals the row's place in the list. References "Genesis 1" and
            // "Genesis 2" arrive here as "Genesis 1; Genesis 2".
            rows.emplace_back(TextScene::LessonInfo{
                static_cast<int>(rows.size()), lesson["title"]["en"].get<std::string>(), group, "", refs});
        }
        return rows;
    }

    // TearDown runs before the fixture's members are destroyed, so the app state is reset while
    // the folder with prefs.sqlite still exists.
    const engine::ScopedTempFolder folder{"pelluvia-text-pixels"};
    ::test::PixelShot shot;
};

TEST_F(TextScenePixelTest, TheLessonsListWithItsSearchField)
{
    if (!Open()) GTEST_SKIP() << shot.SkipReason();
    const std::vector<TextScene::InfoItem> rows = SampleLessonRows();
    ASSERT_EQ(rows.size(), ::test::SampleLessonNumbers().size());
    TextScene* page = PelluviaController::LoadTextScene<TextScene>(
        "LessonsListScene", Localization::Translate("LessonsListScene"), &rows, 22, 60.0f, true);
    ASSERT_NE(page, nullptr);
    shot.Steps(30);
    shot.Save("text-lessons-list");
    ASSERT_NE(page->InputText(), nullptr);
    // The field stands out of the white page.
    const engine::Vec3 field = page->InputText()->GetObject().Position();
    // Both points share the field's x, and y grows upwards: one lies 10 under the field's
    // position, the other 40 above it on the page. Equal colours would mean that the field cannot
    // be told from the page.
    EXPECT_FALSE(shot.At({field.x, field.y - 10.0f}) == shot.At({field.x, field.y + 40.0f}));
}

TEST_F(TextScenePixelTest, TheHowToPlayPage)
{
    if (!Open()) GTEST_SKIP() << shot.SkipReason();
    const std::vector<std::string> lines = Localization::ArrayTranslate("InfoLessonsText");
    ASSERT_FALSE(lines.empty());
    const std::vector<TextScene::InfoItem> items(lines.begin(), lines.end());
    TextScene* page = TextScene::CreateTextScene("HowToPlayScene", Localization::Translate("HowToPlay"),
                                                 &items, 36, 0.0f, false);
    ASSERT_NE(page, nullptr);
    shot.Steps(30);
    shot.Save("text-howtoplay");
}

TEST_F(TextScenePixelTest, TheBibleVersePage)
{
    if (!Open()) GTEST_SKIP() << shot.SkipReason();
    TextScene* page = TextScene::CreateBibleTextScene(
        "ScrollViewBV", Localization::Translate("BibleStory"),
        "A man had a hundred sheep, and one of them went astray. He left the ninety and nine and went "
        "into the mountains to seek the one that was lost. And when he found it, he rejoiced more over "
        "that sheep than over the ninety and nine which did not go astray.",
        "Matthew 18:12-13");
    ASSERT_NE(page, nullptr);
    shot.Steps(30);
    shot.Save("text-bible-verse");
}

} // namespace
} // namespace pelluvia

namespace pelluvia
{
namespace
{

TEST_F(TextScenePixelTest, ALongListScrolledHalfWayStaysInsideItsView)
{
    if (!Open()) GTEST_SKIP() << shot.SkipReason();
    std::vector<TextScene::InfoItem> rows;
    // Rows 0 to 19 form the first group and 20 to 39 the second, while titles count from 1. At 60
    // units a row the list is at least 2400 tall, so the offset of 900 set below leaves rows
    // beyond both edges of the view.
    for (int i = 0; i < 40; ++i)
        rows.emplace_back(TextScene::LessonInfo{i, "Lesson number " + std::to_string(i + 1),
                                                i < 20 ? "First group" : "Second group", "", "Genesis 1"});
    TextScene* page = TextScene::CreateTextScene("LessonsListScene", "All lessons", &rows, 22, 60.0f, true);
    ASSERT_NE(page, nullptr);
    shot.Steps(5);
    ASSERT_NE(page->Scroll(), nullptr);
    page->Scroll()->SetPosition({0.0f, 900.0f});
    shot.Steps(30);
    shot.Save("text-lessons-list-scrolled");
    // Under the bottom line the page is plain: the rows scrolled past it are masked.
    const float below = page->bottomAreaTopYPos - 10.0f;
    // The two points share a height and lie 780 apart. A row drawn over the line at just one of
    // them would make the colours differ.
    EXPECT_EQ(shot.At({-480.0f, below}), shot.At({300.0f, below}));
}

} // namespace
} // namespace pelluvia
