/*
 * Checks the debug log helpers: how a line is marked for its colour, which lines reach the engine
 * log, and which warnings also become analytics events. The warning calls take lesson, task and
 * language from session and settings state where the caller gives none, so the tests set that
 * state first. Each result is then read in two places, the captured log and the analytics client's
 * event list.
 */
#include "app/Dbg.h"

#include "platform/AnalyticsClient.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "tests/app/AppTestFixture.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

using engine::LogLevel;

class DbgTest : public test::AppTest
{
protected:
    // The prefix keeps the type visible, so a lesson id sent as the number 12 ("i:12") cannot pass
    // for one sent as text ("s:12"). A value of another type gives a bare "f" without its content.
    static std::string Property(const AnalyticsClient::Event& event, std::string_view key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key)
            {
                if (const auto* text = std::get_if<std::string>(&value)) return "s:" + *text;
                if (const auto* number = std::get_if<int>(&value)) return "i:" + std::to_string(*number);
                return "f";
            }
        return "<absent>";
    }
};

TEST_F(DbgTest, LinesCarryTheMarkOfTheirColour)
{
    struct Case
    {
        engine::Color color;
        const char* markers;
        const char* richText;
    };
    // Black and Clear leave the text bare in both styles. The last colour has no marker of its own
    // but still gets a colour tag, with its channels rounded to bytes: 0.5 becomes 80 and 0.25
    // becomes 40 in hex.
    const Case cases[] = {
        {Dbg::Black, "text", "text"},
        {Dbg::Clear, "text", "text"},
        {Dbg::Red, " !!!!!!! text !!!!!!! ", "<color=#FF0000>text</color>"},
        {Dbg::Green, " ======= text ======= ", "<color=#00FF00>text</color>"},
        {Dbg::Cyan, " ####### text ####### ", "<color=#00FFFF>text</color>"},
        {Dbg::Blue, " ------- text ------- ", "<color=#0000FF>text</color>"},
        {Dbg::Magenta, " ******* text ******* ", "<color=#FF00FF>text</color>"},
        {Dbg::Yellow, " !-!-!-! text !-!-!-! ", "<color=#FFFF00>text</color>"},
        {{0.5f, 0.25f, 0.0f, 1.0f}, "text", "<color=#804000>text</color>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.richText);
        EXPECT_EQ(Dbg::FormatLine("text", c.color, Dbg::LineStyle::Markers), c.markers);
        EXPECT_EQ(Dbg::FormatLine("text", c.color, Dbg::LineStyle::RichText), c.richText);
    }
}

TEST_F(DbgTest, WarningsAndDebugLinesGoToTheEngineLog)
{
    Dbg::LogWarning("careful", Dbg::Red);
    Dbg::Log("plain");
    // Debug lines are dropped until the flag is set further down; the same call then gets through.
    Dbg::LogDebug("hidden");
    EXPECT_EQ(log.Count(LogLevel::Warning, "<color=#FF0000>careful</color>"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "plain"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "hidden"), 0);
    Settings::SetFlag(Settings::EnableDebugLogs, true);
    Dbg::LogDebug("shown");
    EXPECT_EQ(log.Count(LogLevel::Log, "shown"), 1);
    // Black adds no colour tag, which leaves just the screen marker in front of the text.
    Dbg::LogShowOnScreen("look", Dbg::Black);
    EXPECT_EQ(log.Count(LogLevel::Log, "<show_on_screen>look"), 1);
}

TEST_F(DbgTest, DeveloperWarningsBecomeWarningEventsWithoutTheScreenMarker)
{
    AppRoot::session.didStart = true;
    AppRoot::session.lastActiveLesson = 12;
    AppRoot::session.lastActiveTask = 3;
    Dbg::LogDevWarning("bad thing", "appTxtNotTranslated", "Level", true);
    // A developer warning is logged at the plain Log level and not as a Warning, with the screen
    // marker inside the colour tag. The event's addText below carries the bare text.
    EXPECT_EQ(log.Count(LogLevel::Log, "<color=#FF0000><show_on_screen>bad thing</color>"), 1);
    ASSERT_EQ(AnalyticsClient::Instance().Events().size(), 1u);
    const auto& event = AnalyticsClient::Instance().Events().front();
    EXPECT_EQ(event.name, "warning");
    EXPECT_EQ(Property(event, "text"), "s:appTxtNotTranslated");
    EXPECT_EQ(Property(event, "key"), "s:Level");
    EXPECT_EQ(Property(event, "lessonId"), "i:12");
    EXPECT_EQ(Property(event, "taskId"), "i:3");
    EXPECT_EQ(Property(event, "addText"), "s:bad thing");
    EXPECT_EQ(Property(event, "dev"), "s:true");
}

TEST_F(DbgTest, WarningEventsFillInTheCurrentLessonAndLanguage)
{
    AppRoot::session.didStart = true;
    AppRoot::session.lastActiveLesson = 8;
    AppRoot::session.lastActiveTask = 2;
    // Lesson 0, task 0 and the empty language are filled in from the current state, giving 8, 2
    // and "en". The ids are sent as text here, whereas LogDevWarning sends them as numbers.
    Dbg::SendEventOnWarning("Error unzipping", "a.zip", "imagesZip", "", 0, 0, "more", true);
    ASSERT_EQ(AnalyticsClient::Instance().Events().size(), 1u);
    const auto& event = AnalyticsClient::Instance().Events().front();
    EXPECT_EQ(Property(event, "type"), "s:imagesZip");
    EXPECT_EQ(Property(event, "setLanguage"), "s:en");
    EXPECT_EQ(Property(event, "lessonId"), "s:8");
    EXPECT_EQ(Property(event, "taskId"), "s:2");
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "WARN: Error unzipping: a.zip! lssn:8 tsk:2 lang:en addTxt:more st:|sended|"),
              1);

    // Values the caller gives win over the session, so lesson 5 is sent although 8 is the active
    // one. The final false only suppresses the log line; the event still goes out.
    Dbg::SendEventOnWarning("x", "k", "t", "ru", 5, 6, "", false);
    EXPECT_EQ(Property(AnalyticsClient::Instance().Events().back(), "lessonId"), "s:5");
    EXPECT_EQ(Property(AnalyticsClient::Instance().Events().back(), "setLanguage"), "s:ru");
    EXPECT_EQ(log.Count(LogLevel::Warning, "WARN: x"), 0);
}

TEST_F(DbgTest, EventsBeforeAnalyticsStartsAreDropped)
{
    // didStart is left unset here, unlike in the event tests above, which have to set it before
    // they can find an event.
    Dbg::LogDevWarning("early", "e", "k", false);
    EXPECT_TRUE(AnalyticsClient::Instance().Events().empty());
}

} // namespace
} // namespace pelluvia
