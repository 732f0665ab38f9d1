/*
 * Feeds lines to the engine log and checks what the console makes of them: the list it keeps, the
 * history it attaches to a report, the posts to the fixture server, the crash file, the window and
 * the block on the screen. Where posts matter, lines are logged first, then frames are stepped so
 * that the reports leave, then the server's requests are read. Post counts run over a whole test,
 * so an expected number includes the posts before it. The last tests try the helper classes and
 * the stack text functions without the server.
 */
#include "tests/app/ServicesFixture.h"

#include "app/DeveloperBuild.h"
#include "devtools/Console.h"
#include "devtools/CrashReports.h"
#include "devtools/DevtoolsWiring.h"
#include "devtools/LogConsoleLocal.h"
#include "devtools/WarningPostLimit.h"
#include "platform/LogRedactor.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/SpriteCollectionUtils.h"
#include "ui/drawing/CalcScaleIcon.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

constexpr std::string_view logPath = "/admin/console/unity_exceptions";

// The console on the root object, posting to the fixture server, with a short list.
class ConsoleTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        console = &main->GetObject().AddComponent<Console>();
        PelluviaController::console = *console;
        console->maxLogs = 6;
    }

    // Lets the reports of the lines so far leave, then waits for `posts` log posts in all.
    bool Posted(int posts)
    {
        driver.Step();
        // Waiting for `>=` lets a surplus post end the wait too, and the `==` after it then fails.
        // `posts` counts from the start of the test: after two earlier posts, one new post means
        // Posted(3).
        return RunUntil([&] { return server->Count(logPath) >= posts; }) && server->Count(logPath) == posts;
    }

    std::multimap<std::string, std::string> LastPost() const
    {
        const auto requests = server->Requests();
        // Goes from the newest request back. A post without form fields is read from its
        // parameters instead; with no log post at all the map is empty and Field gives "<absent>".
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->path == logPath) return it->form.empty() ? it->params : it->form;
        return {};
    }
    static std::string Field(const std::multimap<std::string, std::string>& fields, const std::string& name)
    {
        const auto found = fields.find(name);
        return found == fields.end() ? "<absent>" : found->second;
    }
    static std::vector<std::string> Messages(const std::vector<Console::Log>& logs)
    {
        std::vector<std::string> messages;
        for (const Console::Log& log : logs)
            messages.push_back(log.message);
        return messages;
    }
    // Read only when present: a missing file's warning would be a line of its own.
    static std::string CrashFile()
    {
        const auto file = CrashReports::File();
        return engine::FileSystem::Exists(file) ? engine::FileSystem::ReadText(file).value_or("") : "";
    }

    Console* console = nullptr;
};

TEST_F(ConsoleTest, TheListKeepsTheNewestLinesAndTheHistoryIndexesStayTrue)
{
    for (int i = 1; i <= 9; ++i)
        engine::Log::Info("line " + std::to_string(i));
    // Six of the nine lines fit, so 1 to 3 have been dropped, while TotalLogged still counts them.
    EXPECT_EQ(Messages(console->Logs()),
              (std::vector<std::string>{"line 4", "line 5", "line 6", "line 7", "line 8", "line 9"}));
    EXPECT_EQ(console->TotalLogged(), 9u);

    // The history of a report: the kept lines before the newest one, each given once.
    engine::Log::Error("first error");
    std::string history = console->LastLogLines(engine::LogLevel::Error, Console::backEndDestination, false);
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 5);
    EXPECT_NE(history.find(": line 5\n"), std::string::npos);
    EXPECT_EQ(history.find("line 4"), std::string::npos) << "dropped from the list";
    EXPECT_EQ(history.find("first error"), std::string::npos) << "the reported line is not its own history";

    engine::Log::Info("line 10");
    engine::Log::Error("second error");
    history = console->LastLogLines(engine::LogLevel::Error, Console::backEndDestination, false);
    // Only what came after the last report, the reported line counting as given.
    EXPECT_EQ(history.substr(history.find(": ") + 2), "line 10\n") << history;
    EXPECT_EQ(console->LastLogLines(engine::LogLevel::Error, Console::backEndDestination, false), "");
    // The other destination has had none of them yet: the kept lines before the newest.
    const std::string crash =
        console->LastLogLines(engine::LogLevel::Error, Console::crashReportDestination, false);
    EXPECT_EQ(std::count(crash.begin(), crash.end(), '\n'), 5);
}

TEST_F(ConsoleTest, HistoryIsLimitedByTheReportedType)
{
    // Far above the number of lines logged, so the limits per type decide and not the length of
    // the list.
    console->maxLogs = 1000;
    console->logsToAppendForWarning = 3;
    console->logsToAppendForError = 4;
    for (int i = 0; i < 10; ++i)
        engine::Log::Info("x" + std::to_string(i));
    engine::Log::Warning("w");
    const std::string warning = console->LastLogLines(engine::LogLevel::Warning, 0, false);
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 3);
    EXPECT_NE(warning.find("x9"), std::string::npos);
    for (int i = 0; i < 10; ++i)
        engine::Log::Info("y" + std::to_string(i));
    engine::Log::Error("e");
    const std::string error = console->LastLogLines(engine::LogLevel::Error, 0, false);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 4);
}

TEST_F(ConsoleTest, ADistinctWarningIsPostedAtMostOncePerMinute)
{
    for (int frame = 0; frame < 5; ++frame)
    {
        engine::Log::Warning("the same trouble every frame");
        driver.Step();
    }
    engine::Log::Error("another trouble");
    // Five equal warnings make one post and the error makes the other.
    ASSERT_TRUE(Posted(2));
    // At 60 steps to the second this is 59 seconds, still within the minute; the 2 * 60 steps
    // below bring it to 61, and the same text may go again.
    driver.Steps(59 * 60);
    engine::Log::Warning("the same trouble every frame");
    ASSERT_TRUE(Posted(2));
    driver.Steps(2 * 60);
    engine::Log::Warning("the same trouble every frame");
    ASSERT_TRUE(Posted(3));
    EXPECT_EQ(Field(LastPost(), "message"), "the same trouble every frame");
    EXPECT_EQ(Field(LastPost(), "exception_type"), "Warning");
    // Every line stays in the list and the file.
    EXPECT_EQ(console->TotalLogged(), 8u);
}

// A log post that fails logs a warning naming its own address: that warning stays in the
// list but is not posted, or each failed post would make the next.
TEST_F(ConsoleTest, AFailedLogPostIsNotItselfPosted)
{
    // The server counts a request that it answers with a fault, so Posted(1) below still holds.
    server->Script(std::string(logPath), ::test::TestServer::Fault::ServerError);
    engine::Log::Warning("a trouble worth reporting");
    ASSERT_TRUE(Posted(1));
    // The failure is logged once, by the request, in its own words.
    ASSERT_TRUE(
        RunUntil([&] { return log.Count(engine::LogLevel::Log, "Error while sending request to") > 0; }));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, std::string(logPath)), 0);
    // Every request made by then has had its answer once no request object is left.
    ASSERT_TRUE(RunUntil([] { return !DownloadScript::TempObject().FindChild("Request being sent"); }));
    EXPECT_EQ(server->Count(logPath), 1)
        << "the failure's warning was posted: " << Field(LastPost(), "message");
}

TEST_F(ConsoleTest, EveryPostedAndReportedTextIsRedacted)
{
    LogRedactor::AddSecret("session-key-98765");
    // This line is not posted by itself; it travels as history in the `log` field of the error's
    // post, so that field has to be redacted as well as the message.
    engine::Log::Info("signed in as mother@example.com with session-key-98765");
    engine::Log::Error("upload failed for mother@example.com (session-key-98765)");
    ASSERT_TRUE(Posted(1));
    const auto post = LastPost();
    EXPECT_EQ(Field(post, "message"), "upload failed for <email> (<secret>)");
    EXPECT_NE(Field(post, "log").find("signed in as <email> with <secret>"), std::string::npos);
    for (const auto& [name, value] : post)
    {
        EXPECT_EQ(value.find("mother@example.com"), std::string::npos) << name;
        EXPECT_EQ(value.find("session-key-98765"), std::string::npos) << name;
    }
    const std::string crash = CrashFile();
    EXPECT_NE(crash.find("upload failed for <email>"), std::string::npos);
    EXPECT_EQ(crash.find("mother@example.com"), std::string::npos);
    EXPECT_EQ(crash.find("session-key-98765"), std::string::npos);
    EXPECT_EQ(Events("warning").size(), 0u) << "analytics is off before the start";
}

// What each kind of line reaches: the server's log path and the crash reports.
TEST_F(ConsoleTest, EachKindOfLineReachesItsDestinations)
{
    struct Case
    {
        const char* name;
        engine::LogLevel level;
        std::string text;
        bool posted;
        bool crashReported;
        std::string postedMessage;
    };
    const std::vector<Case> cases = {
        {"a plain line stays on the device", engine::LogLevel::Log, "just a line", false, false, ""},
        {"an error goes everywhere", engine::LogLevel::Error, "broken", true, true, "broken"},
        {"a sent warning is only posted", engine::LogLevel::Warning, "told already st:|sended|", true, false,
         "told already"},
        {"a WARN: line is not crash-reported", engine::LogLevel::Warning, "WARN: mild", true, false,
         "WARN: mild"},
    };
    // Grows over the rows because Posted compares with the total. For a line that must not be
    // posted it stays as it was, so a surplus post fails.
    int posts = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Deleted so that what is found afterwards comes from this row alone.
        if (engine::FileSystem::Exists(CrashReports::File()))
            engine::FileSystem::DeleteFile(CrashReports::File());
        engine::Log::Write(c.level, c.text);
        if (c.posted) ++posts;
        ASSERT_TRUE(Posted(posts));
        if (c.posted)
        {
            EXPECT_EQ(Field(LastPost(), "message"), c.postedMessage);
        }
        EXPECT_EQ(!CrashFile().empty(), c.crashReported);
    }
    // The mark " st:|sended|" is cut from the kept line too. Index 2 is the third row; the four
    // lines fit into the list of six, so none has been dropped.
    EXPECT_EQ(console->Logs()[2].message, "told already");
}

TEST_F(ConsoleTest, TheWindowListCollapsesRepeatsAndCanShowOnlyWarningsAndErrors)
{
    console->maxLogs = 100;
    engine::Log::Info("same");
    engine::Log::Info("same");
    engine::Log::Warning("careful");
    engine::Log::Write(engine::LogLevel::Exception, "thrown");
    engine::Log::Error("broken");
    EXPECT_EQ(console->VisibleMessages(), (std::vector<std::string>{"same", "careful", "thrown", "broken"}));
    console->collapse = false;
    EXPECT_EQ(console->VisibleMessages(),
              (std::vector<std::string>{"same", "same", "careful", "thrown", "broken"}));
    console->isShowWarningErrorOnly = true;
    // Collapsing is still off here. The filter goes by level and leaves out the Exception line as
    // well as the plain ones.
    EXPECT_EQ(console->VisibleMessages(), (std::vector<std::string>{"careful", "broken"}));
}

TEST_F(ConsoleTest, TheWindowOpensOnlyInDeveloperModeOfADeveloperBuildUnlessForced)
{
    Console::ShowConsole(true, false);
    EXPECT_FALSE(console->visible);
    Settings::SetDeveloperMode(true);
    Console::ShowConsole(true, false);
    EXPECT_EQ(console->visible, kDeveloperBuild);
    console->Close();
    Settings::SetDeveloperMode(false);
    Console::ShowConsole(false, true);
    EXPECT_TRUE(console->visible);
    EXPECT_FALSE(console->isShowWarningErrorOnly);
}

// The layout warnings that ask for the console (a word too long, an atlas too large) open it.
TEST_F(ConsoleTest, TheLayoutWarningsOpenTheWindow)
{
    // Joins the two signals to the console, so it has to come before they are raised.
    DevtoolsWiring::Connect(main->GetObject());
    Settings::SetDeveloperMode(true);
    for (engine::Signal<>* warning : {&CalcScaleIcon::wordTooLong, &SpriteCollectionUtils::atlasTooLarge})
    {
        console->Close();
        warning->Raise();
        EXPECT_EQ(console->visible, kDeveloperBuild);
        EXPECT_FALSE(console->isShowWarningErrorOnly);
    }
}

TEST_F(ConsoleTest, InDeveloperModeWarningsAndMarkedLinesReachTheScreenBlock)
{
    Settings::SetDeveloperMode(true);
    engine::Log::Info("quiet line");
    engine::Log::Info("look <show_on_screen>here");
    engine::Log::Warning("careful");
    driver.Step();
    // Developer mode lets a warning through by itself, but a plain line only with its mark, which
    // is removed from the text; "quiet line" has none and is missing.
    EXPECT_EQ(LogConsoleLocal::Text(), "Log: look here\nWarning: careful\n");
}

TEST(LogConsoleLocalText, KeepsOnlyTheNewestLines)
{
    ::test::FrameDriver frames;
    // The text is static state, so it is reset before the test and again at its end for the tests
    // that follow.
    LogConsoleLocal::ResetForTests();
    LogConsoleLocal& local = frames.world.CreateObject("logConsoleObj").AddComponent<LogConsoleLocal>();
    for (std::size_t i = 0; i < LogConsoleLocal::maxLines + 5; ++i)
        local.AddLog("line " + std::to_string(i), false);
    const std::string text = LogConsoleLocal::Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(LogConsoleLocal::maxLines));
    EXPECT_EQ(text.rfind("line 5\n", 0), 0u);
    local.Clear();
    EXPECT_EQ(LogConsoleLocal::Text(), "");
    EXPECT_FALSE(local.IsVisible());
    LogConsoleLocal::ResetForTests();
}

TEST(WarningPostLimitTest, RemembersABoundedNumberOfMessages)
{
    // A repeat is held back for 60 seconds, and at most two messages are remembered at a time.
    WarningPostLimit limit(60.0, 2);
    EXPECT_TRUE(limit.Allow("a", 0.0));
    EXPECT_TRUE(limit.Allow("b", 1.0));
    EXPECT_FALSE(limit.Allow("c", 2.0)) << "full, and nothing has expired";
    EXPECT_FALSE(limit.Allow("a", 59.0));
    EXPECT_TRUE(limit.Allow("c", 60.5)) << "a expired and was forgotten";
    EXPECT_EQ(limit.Remembered(), 2u);
    // The memory is full again with b and c, but b was allowed at 1.0 and is now 60 seconds old.
    // An age of exactly the limit counts as expired, which makes room for a.
    EXPECT_TRUE(limit.Allow("a", 61.0));
}

TEST(ConsoleStackTest, TheStackStartsBelowTheLoggingFramesAndCarriesTheMessage)
{
    // Cuts through the Dbg::Log frame, including what stands above it; a trace without such a
    // frame comes back whole.
    EXPECT_EQ(Console::CutLoggingFrames("at a\nat Dbg::Log(x)\nat caller\nat main\n"),
              "at caller\nat main\n");
    EXPECT_EQ(Console::CutLoggingFrames("at caller\n"), "at caller\n");
    // The message is put behind "at " like a part of the frame's name: each word is cut to five
    // characters and ended with a dot, so "Lesson" gives "Lesso." and "oops" gives "oops.". An
    // empty trace gets an "at " of its own; an empty message changes nothing.
    EXPECT_EQ(Console::prependToStackTrace("at caller\n", "Lesson broke badly"),
              "at Lesso.broke.badly. caller\n");
    EXPECT_EQ(Console::prependToStackTrace("", "oops"), "at oops.");
    EXPECT_EQ(Console::prependToStackTrace("plain", ""), "plain");
    EXPECT_NE(Console::getStackTrace("engine trace", "m").find("()()****************()()\nengine trace"),
              std::string::npos);
}

} // namespace
} // namespace pelluvia::test
