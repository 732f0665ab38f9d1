/*
 * Checks how Features takes a JSON document into static fields and how lookups answer from them.
 * UpdateFromJson parses and stores, Init adds a built-in copy to fall back on, and HasFlag and
 * GetInt also try names qualified by platform, build number or language. Fields whose members are
 * left out or have the wrong type keep their earlier value, and a document that fails as a whole
 * changes nothing. Because values outlive a document, cases that need a fresh start call
 * ResetForTests first.
 */
#include "tests/app/ServicesFixture.h"

#include "app/DeviceInfo.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "tests/support/LogCapture.h"

namespace pelluvia::test
{
namespace
{

class FeaturesTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Set after the base set-up so that this value stands. Its last part, 450, is the build
        // number that qualified keys are matched against.
        DeviceInfo::applicationVersion = "2.0.450";
    }

    // A document whose "data" holds `data` (a JSON object's members).
    static std::string Document(const std::string& data) { return R"({"data":{)" + data + "}}"; }
};

TEST_F(FeaturesTest, QualifiedKeysAreTriedMostSpecificFirst)
{
    InstallLanguages({"ru", "en"}, {"ru-ru", "en-us"});
    Settings::SetLanguage("ru");
    struct Case
    {
        const char* numbers;
        int expected;
    };
    // Position in the document plays no part: in row two the key with platform and build gives 7
    // although the android key comes after it. Qualifiers for another language or platform are
    // passed over, so .de leaves the plain 30, and .ios without a plain key leaves the caller's
    // 60. Text in place of a number gives the caller's default too.
    const Case cases[] = {
        {R"("minTimeToEngage":30,"minTimeToEngage.android":10)", 10},
        {R"("minTimeToEngage":30,"minTimeToEngage.android.450":7,"minTimeToEngage.android":10)", 7},
        {R"("minTimeToEngage":30,"minTimeToEngage.450":5)", 5},
        {R"("minTimeToEngage":30,"minTimeToEngage.ru":4)", 4},
        {R"("minTimeToEngage":30,"minTimeToEngage.de":4)", 30},
        {R"("minTimeToEngage.ios":1)", 60},
        {R"("minTimeToEngage":"text")", 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.numbers);
        ASSERT_TRUE(Features::UpdateFromJson(Document(std::string(R"("numbers":{)") + c.numbers + "}")));
        EXPECT_EQ(Features::GetInt("minTimeToEngage", 60), c.expected);
    }
}

TEST_F(FeaturesTest, AQualifiedFlagOnlyAddsAFeature)
{
    ASSERT_TRUE(Features::UpdateFromJson(Document(R"("flags":["okToEngage.ru","hideRate"])")));
    // Before the language list is loaded the language form is "notavail".
    EXPECT_FALSE(Features::HasFlag("okToEngage"));
    EXPECT_EQ(Features::QualifiedForms("okToEngage")[3], "okToEngage.notavail");
    InstallLanguages({"ru", "en"}, {"ru-ru", "en-us"});
    Settings::SetLanguage("ru");
    // The document is not read again. The language form is worked out at lookup, so the same
    // stored flag comes and goes with the language setting.
    EXPECT_TRUE(Features::HasFlag("okToEngage"));
    Settings::SetLanguage("en");
    EXPECT_FALSE(Features::HasFlag("okToEngage"));
    // No qualified form can switch off a flag listed by its plain name.
    EXPECT_TRUE(Features::HasFlag("hideRate"));
    EXPECT_FALSE(Features::HasFlag("hideShare"));
}

TEST_F(FeaturesTest, LevelAgesAndHintCostsAreFilledToTheLevelCount)
{
    struct Case
    {
        const char* data;
        int levels;
        std::vector<int> ages;
        std::vector<int> handCosts;
    };
    // Two ages set the level count to 2, while one age or an empty list leaves it at 4. Short
    // lists are filled with their last value, or with 0 when empty. Ages go up to the level count
    // and hint costs to one more: with 2 levels [10] becomes three costs, and with 4 levels [1,2]
    // becomes 1, 2, 2, 2, 2.
    const Case cases[] = {
        {R"("level_max_age":[5,8],"hints_cost":{"hand":[10]})", 2, {5, 8}, {10, 10, 10}},
        {R"("level_max_age":[6],"hints_cost":{"hand":[1,2]})", 4, {6, 6, 6, 6}, {1, 2, 2, 2, 2}},
        {R"("level_max_age":[],"hints_cost":{"hand":[]})", 4, {0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {R"("hints_cost":{"hand":[10]})", 4, {}, {10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data);
        // The last row has no ages and would otherwise keep the zeros of the row before.
        Features::ResetForTests();
        ASSERT_TRUE(Features::UpdateFromJson(Document(c.data)));
        EXPECT_EQ(Features::difficultyLevels, c.levels);
        EXPECT_EQ(Features::levelMaxAge, c.ages);
        ASSERT_TRUE(Features::handHintCost);
        EXPECT_EQ(*Features::handHintCost, c.handCosts);
        EXPECT_FALSE(Features::firstLetterHintCost);
    }
}

TEST_F(FeaturesTest, EachDocumentIsSummedUpInOneLogLine)
{
    engine::LogCapture capture;
    ASSERT_TRUE(Features::UpdateFromJson(Document(
        R"("show_bonus_panel":true,"must_update_app_ver":"2.0.1","current_app_ver":"2.0.500",)"
        R"("current_dev_ver":"2.0.600","level_max_age":[5,8],"hints_cost":{"hand":[3],"first_letter":[4]},)"
        R"("flags":["unloadAssetsAfterInit"],"numbers":{"minTimeToEngage":30})")));
    const auto lines = capture.Containing("Got features: ");
    ASSERT_EQ(lines.size(), 1u);
    // Only the end is compared, so the logger may put text in front. The pair after hints[0] is
    // the first hand cost, 3, and the first first_letter cost, 4.
    EXPECT_TRUE(lines[0].ends_with("Got features: bonusPan=True; mustVer=2.0.1; cVer2.0.500; dVer2.0.600; "
                                   "ages=5 8 hints[0]=3 4; flags unloadAssetsAfterInit:True; "
                                   "nums minTimeToEngage:30; "))
        << lines[0];

    // Without ages and hint costs those parts are left out; a missing number reads 0.
    Features::ResetForTests();
    capture.Clear();
    ASSERT_TRUE(Features::UpdateFromJson(Document(R"("hints_cost":{"hand":[3]})")));
    const auto plain = capture.Containing("Got features: ");
    ASSERT_EQ(plain.size(), 1u);
    // A hand cost alone does not bring the hints part in, while the flag and the number are
    // printed even when the document has neither.
    EXPECT_TRUE(plain[0].ends_with("Got features: bonusPan=False; mustVer=; cVer; dVer;flags "
                                   "unloadAssetsAfterInit:False; nums minTimeToEngage:0; "))
        << plain[0];
}

TEST_F(FeaturesTest, MembersOfTheWrongTypeLeaveTheirFields)
{
    ASSERT_TRUE(Features::UpdateFromJson(Document(
        R"("show_bonus_panel":true,"score_to_share_coloring":70,"highlighted_lessons_color":"#FF0000",)"
        R"("min_gpu_speed_1536":12.5,"min_gpu_speed_readpixels":99.9,"welcomeback_reward":7,)"
        R"("out_of_order_lessons":[3,1],"strings":{"lessonRatings":"A,B","bad":1},)"
        R"("hand_show_count":{"default":2,"crossword":"x"},"ab_experiments":{"NewNavEx":"ctrl.1,test.1"})")));
    EXPECT_TRUE(Features::showBonusPanel);
    EXPECT_EQ(Features::scoreToShareColoring, 70);
    EXPECT_FLOAT_EQ(Features::minGpuSpeedFor1536, 12.5f);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(Features::minGpuSpeedForReadPixels, 99);
    EXPECT_EQ(Features::welcomeback_reward, 7);
    EXPECT_EQ(Features::outOfOrderLessons, std::vector<std::int32_t>({3, 1}));
    EXPECT_EQ(Features::GetString("lessonRatings", ""), "A,B");
    EXPECT_EQ(Features::GetString("bad", "dflt"), "dflt");
    // A bad entry in a table is dropped by itself: crossword goes and default stays.
    EXPECT_EQ(Features::taskTypesForHand.size(), 1u);
    ASSERT_TRUE(Features::tABexperiment);
    EXPECT_EQ(Features::tABexperiment->front().second, "ctrl.1,test.1");

    // Here whole members are refused. 1.5 does not fit a whole-number field and is not cut to 1.
    // The list with a text in it is turned down entirely, since keeping its good part would
    // replace 3, 1 with 1. A null does not clear a field either.
    ASSERT_TRUE(Features::UpdateFromJson(
        Document(R"("show_bonus_panel":"yes","score_to_share_coloring":1.5,"highlighted_lessons_color":3,)"
                 R"("min_gpu_speed_1536":"fast","out_of_order_lessons":[1,"2"],"welcomeback_reward":null)")));
    EXPECT_TRUE(Features::showBonusPanel);
    EXPECT_EQ(Features::scoreToShareColoring, 70);
    EXPECT_EQ(Features::highlightedLessonsColor, "#FF0000");
    EXPECT_FLOAT_EQ(Features::minGpuSpeedFor1536, 12.5f);
    EXPECT_EQ(Features::outOfOrderLessons, std::vector<std::int32_t>({3, 1}));
    EXPECT_EQ(Features::welcomeback_reward, 7);
    // Named tables the document leaves out stay; those it has are replaced whole.
    EXPECT_EQ(Features::GetString("lessonRatings", ""), "A,B");
}

TEST_F(FeaturesTest, ADocumentThatFailsChangesNothing)
{
    ASSERT_TRUE(Features::UpdateFromJson(Document(R"("score_to_share_coloring":70,"flags":["a"])")));
    // The first text is valid JSON, but its flags name b twice, which is enough to fail it. Its 90
    // must not show up, so a document has to be accepted as a whole before its values count. The
    // others are a web page, a cut-off text, a list as data and a list at the top level.
    const char* failing[] = {
        R"({"data":{"score_to_share_coloring":90,"flags":["b","c","b"]}})",
        "<html><body>Log in to the Wi-Fi</body></html>",
        R"({"data":{"score_to_share_coloring":90,)",
        R"({"data":[1,2]})",
        R"([{"data":{}}])",
    };
    for (const char* text : failing)
    {
        SCOPED_TRACE(text);
        log.Clear();
        EXPECT_FALSE(Features::UpdateFromJson(text));
        EXPECT_EQ(Features::scoreToShareColoring, 70);
        EXPECT_TRUE(Features::HasFlag("a"));
        EXPECT_FALSE(Features::HasFlag("b"));
        EXPECT_EQ(log.Count(engine::LogLevel::Log, "Features init JSON Parse crashed with exception:"), 1);
    }
}

TEST_F(FeaturesTest, InitFallsBackToTheBuiltInCopy)
{
    SetResource("Preloaded/additional_data.json", Document(R"("welcomeback_reward":55)"));
    struct Case
    {
        const char* text;
        bool result;
        int reward;
    };
    // The result and the loaded data are separate matters: text that does not parse gives false,
    // yet the built-in 55 is in place afterwards. Empty text counts as success with the built-in
    // copy.
    const Case cases[] = {
        {"", true, 55},
        {"not json", false, 55},
        {R"({"data":{"welcomeback_reward":66}})", true, 66},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Without this the 55 of row one would let row two pass even if nothing had been loaded.
        Features::ResetForTests();
        EXPECT_EQ(Features::Init(c.text), c.result);
        EXPECT_EQ(Features::welcomeback_reward, c.reward);
    }
}

TEST_F(FeaturesTest, WithoutAnyDocumentEveryLookupGivesTheDefault)
{
    // This test installs no built-in copy, so there is nothing to fall back on, and lookups still
    // have to answer with the caller's default.
    EXPECT_FALSE(Features::Init(""));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Preloaded Features init JSON Parse crashed!!!"), 1);
    EXPECT_FALSE(Features::HasFlag("okToEngage"));
    EXPECT_EQ(Features::GetInt("engageFrequency", 70), 70);
    EXPECT_EQ(Features::GetString("lessonRatings", "Graphics,Voiceover,Interesting"),
              "Graphics,Voiceover,Interesting");
    EXPECT_EQ(Features::difficultyLevels, 4);
}

TEST_F(FeaturesTest, TheAppTextsSwitchesAndFilesFollowEachDocument)
{
    // The file list and its path stand beside data, not inside it, and ts arrives as text that is
    // turned into the number 120.
    ASSERT_TRUE(Features::UpdateFromJson(
        R"({"data":{"flags":["enableDevLang"]},"app_files_path":"/media/app_texts_v2/",)"
        R"("app_files":[{"file":"app_texts.any.tsv","ts":"120"}]})"));
    EXPECT_TRUE(Localization::isEnableDevLang);
    EXPECT_FALSE(Localization::appTextsOldMode);
    EXPECT_EQ(Localization::appTextsAnyFileName, "app_texts.any.tsv");
    EXPECT_EQ(Localization::appTextsAnyFileRemoteTs, 120);
    EXPECT_EQ(Localization::pathForFileDirectory, "/media/app_texts_v2/");
    // Nothing is reset in between. Unlike the data fields that survive being left out, the file
    // name and the enableDevLang switch fall back when the next document does not carry them.
    ASSERT_TRUE(Features::UpdateFromJson(R"({"data":{"flags":["oldAppTextsFile"]}})"));
    EXPECT_FALSE(Localization::isEnableDevLang);
    EXPECT_TRUE(Localization::appTextsOldMode);
    EXPECT_EQ(Localization::appTextsAnyFileName, "");
}

} // namespace
} // namespace pelluvia::test
