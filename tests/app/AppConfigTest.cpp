/*
 * Checks the start-up configuration through the process-wide statics it writes: feature switches,
 * default language, analytics key and the depth of the edition border. The tests set some of these
 * statics, call Init or SetFlavorFrame and read the results back. They therefore rely on the
 * fixture, which resets that shared state before and after each test.
 */
#include "app/AppConfig.h"

#include "app/DeviceInfo.h"
#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "tests/app/AppTestFixture.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class AppConfigTest : public test::AppTest
{
};

TEST_F(AppConfigTest, InitSetsTheSwitchesThatDifferAfterStartUp)
{
    // Each row points at the live static instead of copying it, so one table serves both the check
    // before Init and the one after.
    struct Case
    {
        const char* name;
        const bool* value;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"EnableFullBible", &AppConfig::EnableFullBible, false, true},
        {"isLangScene", &AppConfig::isLangScene, true, true},
        {"isForceAutoForwardWhenDone", &AppConfig::isForceAutoForwardWhenDone, false, true},
        {"additionalAttentionToCheckMark", &AppConfig::additionalAttentionToCheckMark, false, false},
        {"EnableHomeSceneBorder", &AppConfig::EnableHomeSceneBorder, false, false},
        {"isShowHomeBackGrd", &AppConfig::isShowHomeBackGrd, true, true},
        {"isAvatarsScene", &AppConfig::isAvatarsScene, false, false},
        {"detailedLessonRating", &AppConfig::detailedLessonRating, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.value, c.before);
    }
    // These two are first set to values that differ from the expected 5.0 and "en", so the checks
    // below prove that Init writes them.
    PelluviaController::delayBeforeHighlightNaviButton = 1.0f;
    Localization::DefaultLanguage = "ru";
    AppConfig::Init();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.value, c.after);
    }
    EXPECT_EQ(PelluviaController::delayBeforeHighlightNaviButton, 5.0f);
    EXPECT_EQ(Localization::DefaultLanguage, "en");
    EXPECT_EQ(Localization::DefaultLanguageFullCode, "en-us");
    EXPECT_EQ(AppConfig::flavor, AppConfig::Flavor::Pelluvia);
    EXPECT_EQ(AppConfig::tsvLengthThreshold, 10000);
    EXPECT_EQ(AppConfig::congratulationText, "Done");
}

TEST_F(AppConfigTest, TheAnalyticsKeyFollowsTheBuildKind)
{
    AppConfig::Init();
    EXPECT_EQ(AppConfig::amplitudeApiKey, AppConfig::prodAnalyticsKey);
    DeviceInfo::applicationIdentifier = "com.Pelluvia.Pelluvia.debug";
    // The cached flags are refreshed after the identifier changes and before Init picks the key
    // again.
    Settings::UpdateCachedFlags();
    AppConfig::Init();
    EXPECT_EQ(AppConfig::amplitudeApiKey, AppConfig::devAnalyticsKey);
    // EXPECT does not end the test on failure, so the identifier is put back even when the check
    // above fails.
    DeviceInfo::applicationIdentifier = PELLUVIA_APP_ID;
}

TEST_F(AppConfigTest, TheEditionBorderSitsAboveTheNavigationBar)
{
    Main& main = driver.world.CreateObject("Main").AddComponent<Main>();
    PelluviaController::objectsTrf = driver.world.CreateObject("Objects");
    PelluviaController::padding = 0.5f;

    main.SetFlavorFrame(-1.0f);
    EXPECT_FALSE(main.borderSpr);
    EXPECT_EQ(PelluviaController::borderFramePosZ, 0.0f);

    AppConfig::EnableHomeSceneBorder = true;
    // Here -1 does not become the depth itself: with a padding of 0.5 the border lands at -599.5,
    // that is naviBarPosZ plus the padding. The -10 further down is taken as the depth as it
    // stands.
    main.SetFlavorFrame(-1.0f);
    ASSERT_TRUE(main.borderSpr);
    EXPECT_EQ(main.borderSpr->GetObject().Name(), "BorderTvk");
    EXPECT_EQ(PelluviaController::borderFramePosZ, PelluviaController::naviBarPosZ + 0.5f);
    EXPECT_EQ(main.borderSpr->GetObject().LocalPosition().z, -599.5f);

    // The pointer is kept to show that a second call moves the existing border and does not make
    // another.
    PelSprite* first = main.borderSpr.Get();
    main.SetFlavorFrame(-10.0f);
    EXPECT_EQ(main.borderSpr.Get(), first);
    EXPECT_EQ(first->GetObject().LocalPosition().z, -10.0f);
}

} // namespace
} // namespace pelluvia
