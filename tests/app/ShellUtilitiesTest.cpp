/*
 * Checks the app's small helpers: id generation, text functions, child lookup and destruction,
 * coroutines that may throw, and answers that depend on the platform. The tests are independent of
 * each other, but several rely on the fixture's world, log capture and stepped frames. Destruction
 * and coroutines take effect across frames, so those tests step the driver before their last
 * checks.
 */
#include "app/CommonUtils.h"
#include "app/CoroutineUtils.h"
#include "app/EngineExtension.h"
#include "app/ExtensionMethods.h"
#include "app/PelId.h"
#include "app/ShellUtil.h"
#include "platform/PlatformSettings.h"
#include "settings/Settings.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace pelluvia
{
namespace
{

class ShellUtilitiesTest : public test::AppTest
{
};

TEST_F(ShellUtilitiesTest, IdsHaveDistinctCharacters)
{
    struct Case
    {
        int asked;
        std::size_t length;
    };
    // Zero and negative lengths fall back to 11. Since no character may repeat, a request for 100
    // is capped at the 62 characters available.
    for (const Case c : {Case{0, 11}, Case{-3, 11}, Case{5, 5}, Case{100, 62}})
    {
        SCOPED_TRACE(c.asked);
        const std::string id = PelId::GetUUID(c.asked);
        EXPECT_EQ(id.size(), c.length);
        // A set drops repeats, so equal sizes prove that each character occurs once.
        EXPECT_EQ(std::set<char>(id.begin(), id.end()).size(), c.length);
    }
    EXPECT_NE(PelId::GetUUID(20), PelId::GetUUID(20));
}

TEST_F(ShellUtilitiesTest, TextHelpers)
{
    EXPECT_EQ(ExtensionMethods::Truncate(u"abc", 3), u"abc");
    EXPECT_EQ(ExtensionMethods::Truncate(u"abcdef", 3), u"abc");
    EXPECT_EQ(ExtensionMethods::Truncate(u"", 3), u"");
    // Runs of spaces, also at the ends, don't count as empty words.
    EXPECT_EQ(ExtensionMethods::WordCount("  two  words "), 2);
    EXPECT_EQ(ExtensionMethods::WordCount(""), 0);
    const std::vector<int> empty;
    const std::vector<int> two{1, 2};
    EXPECT_EQ(ExtensionMethods::Concat<int>(empty, two), two);
    EXPECT_EQ(ExtensionMethods::ConcatArrays<int>({{1}, {}, {2, 3}}), (std::vector<int>{1, 2, 3}));
}

TEST_F(ShellUtilitiesTest, UpperCaseFollowsTheAppLanguage)
{
    InstallLanguages({"en", "tr"}, {"en-us", "tr-tr"});
    Settings::SetLanguage("tr");
    // Turkish maps the small dotted i to the dotted capital U+0130. Switching back to English
    // below shows that the mapping follows the current setting on each call.
    EXPECT_EQ(EngineExtension::ToUpperS(u"istanbul"), u"\u0130STANBUL");
    Settings::SetLanguage("en");
    EXPECT_EQ(EngineExtension::ToUpperS(u"istanbul"), u"ISTANBUL");
    EXPECT_EQ(EngineExtension::ToUpperS(u""), u"");
}

TEST_F(ShellUtilitiesTest, ChildrenAreFoundByExactNameOneLevelDown)
{
    engine::Object& parent = driver.world.CreateObject("Parent");
    engine::Object& child = driver.world.CreateObject("Child", &parent);
    driver.world.CreateObject("Grandchild", &child);
    EXPECT_EQ(EngineExtension::GetChildByName(&parent, "Child"), &child);
    EXPECT_EQ(EngineExtension::GetChildByName(&parent, "child"), nullptr);
    EXPECT_EQ(EngineExtension::GetChildByName(&parent, "Grandchild"), nullptr);
    EXPECT_EQ(EngineExtension::GetChildByName(nullptr, "Child"), nullptr);
    // The cast gives the null pointer a type for the call; a null object is accepted and ignored.
    EngineExtension::SmartDestroy(static_cast<engine::Object*>(nullptr));
    EngineExtension::SmartDestroy(&child);
    // Destruction is deferred: the child is still found until the next frame has run.
    EXPECT_EQ(EngineExtension::GetChildByName(&parent, "Child"), &child);
    driver.Step();
    EXPECT_EQ(EngineExtension::GetChildByName(&parent, "Child"), nullptr);
}

// An empty component that only gives the coroutine something to run on.
class Owner final : public engine::Component
{
};

// Counts each resumption and throws on the third. The counter is held by reference across the
// suspensions, so the caller's variable must outlive the routine.
engine::Routine ThrowsOnThirdStep(int& steps)
{
    ++steps;
    co_await engine::NextFrame();
    ++steps;
    co_await engine::NextFrame();
    ++steps;
    throw std::runtime_error("third");
}

TEST_F(ShellUtilitiesTest, ARoutineExceptionIsHandedToDone)
{
    auto& owner = driver.world.CreateObject("Owner").AddComponent<Owner>();
    int steps = 0;
    int doneCalls = 0;
    std::string message;
    CoroutineUtils::StartThrowingCoroutine(owner, ThrowsOnThirdStep(steps),
                                           [&](std::exception_ptr error)
                                           {
                                               ++doneCalls;
                                               try
                                               {
                                                   // The pointer may be null when a routine ends
                                                   // normally, and rethrowing a null exception pointer
                                                   // is undefined.
                                                   if (error) std::rethrow_exception(error);
                                               }
                                               catch (const std::exception& e)
                                               {
                                                   message = e.what();
                                               }
                                           });
    // More frames than the routine needs, so that a second call of the callback would show in
    // doneCalls.
    driver.Steps(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(message, "third");
}

TEST_F(ShellUtilitiesTest, PlatformAnswers)
{
    EXPECT_EQ(CommonUtils::GetAudioFormatExtension(), "ogg");
    EXPECT_FALSE(CommonUtils::IsWebPlatform());
    EXPECT_FALSE(CommonUtils::GetProjectDirectory());
    // Running a command is refused here: the call returns false and leaves one warning with the
    // whole command line.
    EXPECT_FALSE(ShellUtil::Run("ls", "-l"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Tried to run ‘ls -l’"), 1);
}

TEST_F(ShellUtilitiesTest, TheBoldFontFollowsThePlatformsSdkLevel)
{
    const int kept = PlatformSettings::Instance().sdkLevel;
    // 13 and 14 lie on either side of the level at which the font path changes.
    for (const auto& [level, path] :
         {std::pair{13, "Fonts/NotoSans-Bold"}, std::pair{14, "Fonts/NotoSans-Bold SDF"}})
    {
        SCOPED_TRACE(level);
        PlatformSettings::Instance().sdkLevel = level;
        EXPECT_EQ(CommonUtils::GetBoldFontPath(), path);
    }
    // The settings are a shared instance, so the old level is put back. The checks above don't
    // abort the test on failure, so this line is still reached.
    PlatformSettings::Instance().sdkLevel = kept;
}

} // namespace
} // namespace pelluvia
