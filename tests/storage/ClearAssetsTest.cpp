/*
 * Covers the clearing of downloaded lesson pictures in its three forms: the one-time suggestion,
 * the automatic clearing and the panel where the user does it. Downloaded fills the catalogue, the
 * disk and the size table with matching lessons, and the tests then set free space, install day
 * and result ages, the values the rules weigh. Two tables of cases probe the limits from both
 * sides. The suggestion and the panel share a stored mark, so opening the panel also counts as
 * having been asked.
 */
#include "tests/content/DownloadLessonFixture.h"

#include "app/ColorUtils.h"
#include "home/ClearAssetsPanel.h"
#include "settings/Localization.h"
#include "shell/AppTemplates.h"
#include "storage/ClearAssets.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ToggleS.h"

#include "engine/io/Preferences.h"
#include "engine/resources/Templates.h"

#include <filesystem>

namespace
{

using pelluvia::ClearAssets;
using pelluvia::ClearAssetsPanel;
using pelluvia::DialogM;
using pelluvia::Lesson;
using pelluvia::Settings;
using pelluvia::Storage;

constexpr std::int64_t GiB = 1073741824;
constexpr std::int64_t MiB = 1048576;

class ClearAssetsTest : public test::DownloadLessonFixture
{
public:
    void SetUp() override
    {
        DownloadLessonFixture::SetUp();
        // The base SetUp must come first, since it makes the world that the templates are
        // registered in.
        pelluvia::AppTemplates::Register(driver->world.GetOrAddSystem<engine::Templates>());
        // The first text has 10 standing alone as well as inside 100 and 2010, and a ~ where a
        // blank line is expected. SuggestionPutsTheCountOnlyWhereTenStandsAlone depends on both.
        pelluvia::Localization::translations = pelluvia::AppTextsFormat::Tables{
            {"en",
             {{"DownloadedMoreThan", "More than 10 lessons (100 MB since 2010).~Clear some?"},
              {"Megabyte", "MB"},
              {"Clear", "Clear"}}}};
        pelluvia::PelluviaController::ScreenWidth = 600.0f;
        pelluvia::PelluviaController::ScreenHeight = 1000.0f;
        pelluvia::PelluviaController::padding = 12.5f;
    }

    // Lessons 1..count in the catalogue, downloaded, each with one image of `bytes` on disk and
    // in the size table, and a result file written `ageHours` ago.
    void Downloaded(int count, double ageHours = 0.0, std::int64_t bytes = 1000)
    {
        // Can be called once per test: numbers start at 1 each time. The size on disk and the one
        // in the table are the same, so a measured total can be worked out from `count` and
        // `bytes`.
        for (int number = 1; number <= count; ++number)
        {
            auto lesson = std::make_shared<Lesson>();
            lesson->number = number;
            lesson->language = Settings::Language();
            lesson->published = true;
            lesson->index = static_cast<int>(Lesson::catalogue.lessons.size());
            Lesson::AddLesson(lesson);
            Lesson::SetAndSaveAssetsDownloadedForLang(number, lesson->language, true);
            // ImageOf asks for this same path, so the two must change together.
            const std::string image = "/lessons/images/raster/" + std::to_string(number) + "/320/a.png";
            Storage::WriteBytes(image, std::vector<std::uint8_t>(static_cast<std::size_t>(bytes), 7));
            Lesson::SetLessonSizeToDict(number, bytes);
            SetResultAge(number, ageHours);
        }
    }

    void SetResultAge(int number, double ageHours)
    {
        const std::string file = pelluvia::LessonResult::GetLessonFilePath(number);
        // Written before the time is set back, because writing gives the file the current time.
        // The age may be a fraction of an hour; it is converted to the clock's own unit.
        Storage::WriteString(file, "{}");
        std::filesystem::last_write_time(
            DataFile(file), std::filesystem::file_time_type::clock::now() -
                                std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                                    std::chrono::duration<double, std::ratio<3600>>(ageHours)));
    }

    static void InstalledDaysAgo(int days)
    {
        // Kept as the number of the day, as text, not as an age: today's number minus `days`.
        Settings::Store()->SetString("app_installed_day",
                                     std::to_string(pelluvia::AppRoot::CurrentDay() - days));
    }

    static bool ImageOf(int number)
    {
        return Storage::FileExists("/lessons/images/raster/" + std::to_string(number) + "/320/a.png");
    }

    ClearAssetsPanel* OpenPanel()
    {
        ClearAssetsPanel* panel =
            ClearAssetsPanel::CreateInstance(pelluvia::PelluviaController::objectsTrf.Get());
        panel->ShowClearCacheDialog();
        return panel;
    }
};

// ---- the one-time suggestion ----

struct SuggestionCase
{
    const char* name;
    int downloaded;
    std::int64_t freeBytes;
    int installedDaysAgo;
    // Empty means that the server sent no limit, and the built-in one applies.
    std::optional<int> serverLimit;
    bool askedBefore;
    bool shown;
};

// gtest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// struct. Failures then show the case's name instead of its raw bytes.
void PrintTo(const SuggestionCase& c, std::ostream* out)
{
    *out << c.name;
}

// ClearAssetsTest already derives from gtest's Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ClearAssetsSuggestionTest : public ClearAssetsTest, public ::testing::WithParamInterface<SuggestionCase>
{
};

TEST_P(ClearAssetsSuggestionTest, AsksOnceWhenManyLessonsOrLittleSpace)
{
    const SuggestionCase& c = GetParam();
    Downloaded(c.downloaded);
    Storage::SetFreeSpaceStandIn(c.freeBytes);
    InstalledDaysAgo(c.installedDaysAgo);
    if (c.serverLimit) pelluvia::Features::numbers["dwnldedLsnCntForAskClrAssets"] = *c.serverLimit;
    if (c.askedBefore) Settings::Store()->SetInt("ask_about_clear_assets", 1);

    ClearAssets::CheckIfNeedAskClearAssets();

    EXPECT_EQ(DialogM::isShown(), c.shown);
    if (c.shown)
    {
        EXPECT_EQ(DialogM::Shown().title, "ClearDiskTitle");
        EXPECT_EQ(DialogM::Shown().buttonTitles, (std::vector<std::string>{"YES", "NO"}));
    }
    // The mark is set when the dialog is shown. A check that shows nothing leaves it at 0, so the
    // suggestion can still come later.
    const int expectedMark = c.shown || c.askedBefore ? 1 : 0;
    EXPECT_EQ(Settings::Store()->GetInt("ask_about_clear_assets", 0), expectedMark);
}

// Most cases come in pairs on either side of a limit: more than 20 lessons below 1 GiB, more than
// 10 below half of it, more than 5 when nearly full or from day 15 on, and more than 50 whatever
// the space. A server limit of 60 replaces the 50. Unknown free space shows nothing, even with 30
// lessons after 30 days.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClearAssetsSuggestionTest,
    ::testing::Values(
        SuggestionCase{"Lessons21Below1GiB", 21, GiB * 9 / 10, 0, std::nullopt, false, true},
        SuggestionCase{"Lessons20Below1GiB", 20, GiB * 9 / 10, 0, std::nullopt, false, false},
        SuggestionCase{"Lessons11BelowHalfGiB", 11, GiB * 49 / 100, 0, std::nullopt, false, true},
        SuggestionCase{"Lessons10BelowHalfGiB", 10, GiB * 49 / 100, 0, std::nullopt, false, false},
        SuggestionCase{"Lessons6NearlyFull", 6, GiB / 10, 0, std::nullopt, false, true},
        SuggestionCase{"Lessons5NearlyFull", 5, GiB / 10, 0, std::nullopt, false, false},
        SuggestionCase{"Lessons6OnDay15", 6, 100 * GiB, 15, std::nullopt, false, true},
        SuggestionCase{"Lessons6OnDay14", 6, 100 * GiB, 14, std::nullopt, false, false},
        SuggestionCase{"Lessons51AboveDefaultLimit", 51, 100 * GiB, 0, std::nullopt, false, true},
        SuggestionCase{"Lessons50AtDefaultLimit", 50, 100 * GiB, 0, std::nullopt, false, false},
        SuggestionCase{"Lessons51BelowServerLimit", 51, 100 * GiB, 0, 60, false, false},
        SuggestionCase{"AskedBefore", 30, GiB / 10, 30, std::nullopt, true, false},
        SuggestionCase{"FreeSpaceUnknown", 30, Storage::NO_INFORMATION_AVAILABLE, 30, std::nullopt, false,
                       false}),
    [](const ::testing::TestParamInfo<SuggestionCase>& param) { return std::string(param.param.name); });

TEST_F(ClearAssetsTest, SuggestionPutsTheCountOnlyWhereTenStandsAlone)
{
    Downloaded(23);
    Storage::SetFreeSpaceStandIn(GiB / 10);
    ClearAssets::CheckIfNeedAskClearAssets();
    ASSERT_TRUE(DialogM::isShown());
    // 10 becomes 23 as a separate number, while 100 and 2010 stay as they are.
    EXPECT_EQ(DialogM::Shown().description, "More than 23 lessons (100 MB since 2010).\n\nClear some?");
}

TEST_F(ClearAssetsTest, SuggestionOpensThePanelOnlyOnYes)
{
    Downloaded(23);
    Storage::SetFreeSpaceStandIn(GiB / 10);
    engine::Object& objects = *pelluvia::PelluviaController::objectsTrf.Get();
    // Button 1 is NO and 0 is YES. NO goes first, because a panel opened by YES would still be
    // found under the same parent.
    for (const int button : {1, 0})
    {
        SCOPED_TRACE(button);
        // The first round set the mark, and without clearing it the second would show no dialog.
        Settings::Store()->SetInt("ask_about_clear_assets", 0);
        ClearAssets::CheckIfNeedAskClearAssets();
        DialogM::ButtonPressed(button);
        EXPECT_FALSE(DialogM::isShown());
        EXPECT_EQ(objects.FindChild("ClearAssets") != nullptr, button == 0);
    }
}

// ---- automatic clearing after a download ----

struct AutoClearCase
{
    const char* name;
    bool autoOn;
    std::int64_t freeBytes;
    int installedDaysAgo;
    // Numbers of the lessons expected to lose their pictures; their count is also the expected
    // return value.
    std::vector<int> cleared;
};

void PrintTo(const AutoClearCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClearAssetsAutoTest : public ClearAssetsTest, public ::testing::WithParamInterface<AutoClearCase>
{
};

TEST_P(ClearAssetsAutoTest, ClearsOldLessonsButNotTheCurrentOneWhenSpaceIsShort)
{
    const AutoClearCase& c = GetParam();
    Downloaded(4);
    // Lesson 1: three days old; 2: three days but current; 3: five hours; 4: one hour.
    for (const auto& [number, hours] : std::vector<std::pair<int, double>>{{1, 72}, {2, 72}, {3, 5}, {4, 1}})
        SetResultAge(number, hours);
    // Lesson 2 is as old as lesson 1, so being the current one is all that keeps it.
    Lesson::catalogue.currentNumber = 2;
    Settings::SetFlag("clear_cache_auto", c.autoOn);
    Storage::SetFreeSpaceStandIn(c.freeBytes);
    InstalledDaysAgo(c.installedDaysAgo);

    // Up to two days after the install the age limit is 2 hours, later 48. On day 2 lessons 1 (72
    // h) and 3 (5 h) go and 4 (1 h) stays; on day 10 only lesson 1 is old enough.
    const float ageHours = pelluvia::AppRoot::DaysSinceInstall() <= 2 ? 2.0f : 48.0f;
    EXPECT_EQ(ClearAssets::CheckIfNeedClearLessonAssets(500.0f, ageHours),
              static_cast<int>(c.cleared.size()));

    for (int number = 1; number <= 4; ++number)
    {
        SCOPED_TRACE(number);
        const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), number) != c.cleared.end();
        EXPECT_EQ(ImageOf(number), !cleared);
        // The downloaded mark has to go together with the files, or the lesson would count as
        // present without its pictures.
        EXPECT_EQ(Lesson::GetLessonByNumber(number)->IsAssetsDownloaded(), !cleared);
    }
}

// The space has to be below 500 MB: exactly 500 clears nothing, 499 does. Unknown space clears
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClearAssetsAutoTest,
    ::testing::Values(AutoClearCase{"Off", false, 100 * MiB, 10, {}},
                      AutoClearCase{"Exactly500MBFree", true, 500 * MiB, 10, {}},
                      AutoClearCase{"Below500MBOlderThan48h", true, 499 * MiB, 10, {1}},
                      AutoClearCase{"FirstThreeDaysOlderThan2h", true, 499 * MiB, 2, {1, 3}},
                      AutoClearCase{"FreeSpaceUnknown", true, Storage::NO_INFORMATION_AVAILABLE, 10, {}}),
    [](const ::testing::TestParamInfo<AutoClearCase>& param) { return std::string(param.param.name); });

TEST_F(ClearAssetsTest, MegabytesHaveOneDecimalAndAPoint)
{
    EXPECT_EQ(ClearAssets::ConvertToMB(1.5f * MiB), "1.5 MB");
    EXPECT_EQ(ClearAssets::ConvertToMB(0.0f), "0.0 MB");
}

// ---- the panel ----

TEST_F(ClearAssetsTest, PanelMeasuresClearsAllButTheCurrentLessonAndStoresTheSwitch)
{
    // The two colours differ in red, 0 against 0.5, so the red of the third note tells which one
    // it has.
    pelluvia::ColorUtils::pelluviaColors[pelluvia::PelluviaController::PelluviaColors::TextDefault] = {0, 0,
                                                                                                       0, 1};
    pelluvia::ColorUtils::pelluviaColors[pelluvia::PelluviaController::PelluviaColors::TextDisabled] = {
        0.5f, 0.5f, 0.5f, 1};
    Downloaded(3, 1.0, MiB);
    Lesson::catalogue.currentNumber = 3;
    ClearAssetsPanel* panel = OpenPanel();
    EXPECT_EQ(panel->State(), ClearAssetsPanel::PanelState::SlidingIn);
    // Set as soon as the panel opens, so the suggestion won't come up for someone who has already
    // found it.
    EXPECT_EQ(Settings::Store()->GetInt("ask_about_clear_assets", 0), 1);
    // Sliding in and measuring take several steps, and the total and the caption are read once
    // Ready is reached.
    ASSERT_TRUE(RunUntil([&] { return panel->State() == ClearAssetsPanel::PanelState::Ready; }));
    EXPECT_EQ(panel->TotalBytes(), 3 * MiB);
    EXPECT_EQ(panel->ClearAllButton()->ButtonCaptionText(), u"Clear 3.0 MB");

    panel->ClearAllButton()->Click();
    EXPECT_EQ(panel->State(), ClearAssetsPanel::PanelState::Clearing);
    // Clearing is followed by a new total: the current lesson's 1 MiB remains. The lessons are one
    // hour old, so this button does not go by age as the automatic clearing does.
    ASSERT_TRUE(RunUntil([&] { return panel->State() == ClearAssetsPanel::PanelState::Ready; }));
    EXPECT_FALSE(ImageOf(1));
    EXPECT_FALSE(ImageOf(2));
    EXPECT_TRUE(ImageOf(3));
    EXPECT_EQ(panel->ClearAllButton()->ButtonCaptionText(), u"Clear 1.0 MB");

    ASSERT_EQ(panel->AutoClearToggle()->State(), pelluvia::ToggleS::States::Off);
    EXPECT_EQ(panel->Note3()->Color().r, 0.5f);
    panel->AutoClearToggle()->Toggle();
    EXPECT_EQ(panel->Note3()->Color().r, 0.0f);
    panel->CloseButton()->Click();
    EXPECT_EQ(panel->State(), ClearAssetsPanel::PanelState::Closing);
    EXPECT_TRUE(Settings::HasFlag("clear_cache_auto"));
    // The panel is destroyed during the steps below, after which the plain pointer must not be
    // used; the handle can still be asked.
    const engine::Handle<ClearAssetsPanel> handle = panel;
    driver->Steps(30);
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(ClearAssetsTest, ClosingWhileMeasuringStopsAndKeepsEverything)
{
    Downloaded(25, 1.0, MiB);
    Settings::SetFlag("clear_cache_auto", true);
    ClearAssetsPanel* panel = OpenPanel();
    // Stops at the first step that shows Computing, so Close comes while the measuring is under
    // way.
    ASSERT_TRUE(RunUntil([&] { return panel->State() == ClearAssetsPanel::PanelState::Computing; }));
    panel->Close();
    driver->Steps(30);
    for (int number = 1; number <= 25; ++number)
        EXPECT_TRUE(ImageOf(number));
    // Closing stores the switch, so this also shows that an early close doesn't overwrite the
    // setting with off.
    EXPECT_TRUE(Settings::HasFlag("clear_cache_auto"));
}

} // namespace
