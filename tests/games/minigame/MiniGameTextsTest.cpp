/*
 * Checks the mini-game's text table, colour, camera and bundle helpers, mostly by running rows of
 * cases through them. The translation tests load a small tab-separated table with
 * LocalizationM::Init, read it back with Translate and look in the log for the messages.
 * LocalizationM keeps its table in static state tied to the game name, so order matters: reset,
 * Init, then Translate, with the log capture opened before the call whose message is wanted. The
 * other tests call static functions of MCtrl, MainController and TaskMiniGameScript and compare
 * plain results.
 */
#include "games/minigame/LocalizationM.h"

#include "content/tasks/TaskMiniGame.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MainController.h"
#include "games/minigame/TaskMiniGameScript.h"
#include "settings/Settings.h"

#include "engine/io/JsonUtil.h"

#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

using pelluvia::Korvel2d::LocalizationM;
using pelluvia::Korvel2d::MCtrl;

// Tests here load different tables under the same name "Game", and a second Init with a known name
// is ignored. The reset on both sides keeps a table from leaking into the next test.
class MiniGameTextsTest : public ::testing::Test
{
protected:
    void SetUp() override { test::ResetAppState(); }
    void TearDown() override { test::ResetAppState(); }
};

// The first row names the language columns and the first cell of each later row is the key. The
// second text row ends in a bare \n and the others in \r\n, so both line endings are read; a \r
// left behind would show up in the last column's text.
const char* const table = "language_short_id\tru\ten\r\n"
                          "Старт%menu\tСтарт\tStart\r\n"
                          "Назад\tНазад\tBack\n"
                          "Текст\tСтрока/вторая\tLine/two\r\n"
                          "Пусто\t\tEmpty\r\n"
                          "Коротко\tКоротко\r\n"
                          "-\tпропуск\tskip\r\n"
                          "Назад\tДубль\tDuplicate\r\n";

TEST_F(MiniGameTextsTest, TranslatesKeysByLanguage)
{
    // Opened before Init so that messages logged while the table loads are caught along with those
    // from Translate.
    engine::LogCapture log;
    LocalizationM::Init("Game", std::string(table));
    ASSERT_TRUE(LocalizationM::IsInitialized());
    struct Case
    {
        const char* key;
        const char* language;
        const char* text;
    };
    for (const Case& c : {
             Case{"language_short_id", "ru", "ru"},                     // the header is a row too
             Case{"Старт", "en", "Start"},                              // the key is cut at "%"
             Case{"Старт", "ru", "Старт"}, Case{"Назад", "en", "Back"}, // a later duplicate is ignored
             Case{"Пусто", "ru", "Пусто"},           // an empty text shows the key, no fallback
             Case{"Коротко", "en", "Коротко"},       // a short row: the missing cell is empty
             Case{"-", "en", "-"},                   // "-" rows are skipped
             Case{"Нет такого", "en", "Нет такого"}, // a missing key shows itself
             Case{"Старт", "de", "Start"},           // an unknown language falls back to English
         })
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.language);
        EXPECT_EQ(LocalizationM::Translate(c.key, c.language), c.text);
    }
    EXPECT_TRUE(log.Mentions("duplicate key Назад in localization file!"));
    EXPECT_TRUE(log.Mentions("Korvel2d The key `Нет такого` not found for the `en` language."));
}

TEST_F(MiniGameTextsTest, FollowsTheAppLanguageAndBreaksLinesAtSlashes)
{
    LocalizationM::Init("Game", std::string(table));
    for (const char* code : {"ru", "ua"})
        EXPECT_EQ(LocalizationM::GetSuitableLanguage(code), "ru") << code;
    for (const char* code : {"en", "de", ""})
        EXPECT_EQ(LocalizationM::GetSuitableLanguage(code), "en") << code;
    // The expected text is worked out from the current setting, so the test holds whichever
    // language the app runs in. Translate without a language argument must make the same choice.
    const std::string language = LocalizationM::GetSuitableLanguage(pelluvia::Settings::Language());
    EXPECT_EQ(LocalizationM::Translate("Текст"), language == "ru" ? "Строка\nвторая" : "Line\ntwo");
}

TEST_F(MiniGameTextsTest, ABadHeaderOrNoTableTranslatesEveryKeyToItself)
{
    for (const char* text : {"", "language\tru\ten\r\nСтарт\tСтарт\tStart\r\n", "short\r\n"})
    {
        SCOPED_TRACE(text);
        // Without this reset, Init would see the name "Game" again and keep the state of the
        // previous case.
        LocalizationM::ResetForTests();
        LocalizationM::Init("Game", std::string(text));
        // A rejected table still counts as initialized. In the second case the row for the key is
        // well formed, but the header starts with "language" instead of "language_short_id", so
        // its text is not served.
        EXPECT_TRUE(LocalizationM::IsInitialized());
        EXPECT_EQ(LocalizationM::Translate("Старт", "en"), "Старт");
    }
}

TEST_F(MiniGameTextsTest, OnlyEnglishServesEnglishForRussianAndLogsTheMissingTable)
{
    engine::LogCapture log;
    LocalizationM::Init("Game", std::string("language_short_id\ten\r\nСтарт\tStart\r\n"));
    EXPECT_EQ(LocalizationM::Translate("Старт", "ru"), "Start");
    EXPECT_EQ(LocalizationM::Translate("Старт", "ru"), "Start");
    // Unlike a missing key, a missing language is reported on each lookup: two calls, two
    // warnings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Translations for `ru` language not found."), 2);
}

// A missing key is reported once, whichever language misses it later.
TEST_F(MiniGameTextsTest, AMissingKeyIsReportedOnlyTheFirstTime)
{
    engine::LogCapture log;
    LocalizationM::Init("Game", std::string(table));
    for (const char* language : {"ru", "ru", "en", "en"})
        EXPECT_EQ(LocalizationM::Translate("Нет такого", language), "Нет такого") << language;
    // The searched text stops before the language name, so a second warning for `en` would be
    // counted too.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "The key `Нет такого` not found"), 1);
}

TEST_F(MiniGameTextsTest, TheTableIsReadPerGame)
{
    LocalizationM::Init("First", std::string("language_short_id\tru\ten\r\nСтарт\tСтарт\tStart\r\n"));
    // Opened after the first Init, so the single message counted below can only come from the
    // repeated one.
    engine::LogCapture log;
    LocalizationM::Init("First", std::string("language_short_id\tru\ten\r\nСтарт\tСтарт\tGo\r\n"));
    EXPECT_EQ(LocalizationM::Translate("Старт", "en"), "Start");
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Localization seems to be initialized already."), 1);
    // A new game name replaces the table, so the same key now gives "Go".
    LocalizationM::Init("Second", std::string("language_short_id\tru\ten\r\nСтарт\tСтарт\tGo\r\n"));
    EXPECT_EQ(LocalizationM::Translate("Старт", "en"), "Go");
}

TEST_F(MiniGameTextsTest, HexColours)
{
    struct Case
    {
        const char* hex;
        engine::Color32 color;
    };
    // Every "#" is dropped, wherever it stands: "##ff#8000" reads as ff8000. Six digits give alpha
    // 255, eight carry their own (80 is 128). A pair that is not hex turns only its own channel to
    // 0, while fewer than six digits give all zeros, alpha included.
    for (const Case& c :
         {Case{"#ff8000", {255, 128, 0, 255}}, Case{"#ff800080", {255, 128, 0, 128}},
          Case{"8482ff", {132, 130, 255, 255}}, Case{"#zz8000", {0, 128, 0, 255}},
          Case{"12345", {0, 0, 0, 0}}, Case{"", {0, 0, 0, 0}}, Case{"##ff#8000", {255, 128, 0, 255}}})
    {
        SCOPED_TRACE(c.hex);
        const engine::Color32 got = MCtrl::HexToColor32(c.hex);
        EXPECT_EQ(got.r, c.color.r);
        EXPECT_EQ(got.g, c.color.g);
        EXPECT_EQ(got.b, c.color.b);
        EXPECT_EQ(got.a, c.color.a);
    }
    EXPECT_EQ(MCtrl::ColorToHex({255, 128, 0, 255}), "#FF8000FF");
    engine::LogCapture log;
    MCtrl::HexToColor32("#12345");
    // The message quotes the string after the "#" has been removed.
    EXPECT_TRUE(log.Mentions("HexToColor32 : hex string is null or too short! = 12345"));
}

TEST_F(MiniGameTextsTest, CameraFramingByAspect)
{
    struct Case
    {
        float aspect;
        bool portrait;
        float size;
        float shift;
    };
    // Rows sit close to the steps: 1.69 still gives size 16 and 1.7 already gives 13. NaN compares
    // false with any number, and its row expects 18 with 0.12, a pair no real aspect here gets.
    for (const Case& c :
         {Case{0.5f, true, 21.0f, 0.12f}, Case{0.55f, true, 21.0f, 0.12f}, Case{0.6f, true, 19.0f, 0.15f},
          Case{1.3f, false, 18.8f, 0.125f}, Case{1.4f, false, 16.0f, 0.13f}, Case{1.69f, false, 16.0f, 0.13f},
          Case{1.7f, false, 13.0f, 0.1f}, Case{2.2f, false, 13.0f, 0.1f},
          Case{std::numeric_limits<float>::quiet_NaN(), false, 18.0f, 0.12f}})
    {
        SCOPED_TRACE(std::to_string(c.aspect) + (c.portrait ? " portrait" : " landscape"));
        // The results come back through these references. No row expects 0, so a value left
        // unwritten fails the check.
        float size = 0.0f;
        float shift = 0.0f;
        float follow = 0.0f;
        pelluvia::Korvel2d::MainController::GetOrfoSize(c.aspect, c.portrait, size, shift, follow);
        EXPECT_FLOAT_EQ(size, c.size);
        EXPECT_FLOAT_EQ(shift, c.shift);
        if (!std::isnan(c.aspect))
        {
            EXPECT_FLOAT_EQ(follow, 0.3f);
        }
    }
}

// The task names its bundle per platform: this desktop's "linux" first, then "win".
TEST_F(MiniGameTextsTest, TheTaskFindsTheBundleOfThisPlatformOrItsFallback)
{
    struct Case
    {
        const char* files;
        const char* prefix;
        const char* path;
        const char* sha;
    };
    // With both entries present "linux" wins; with "win" alone its path and hash are used. A list
    // with only another platform's key, or an entry whose URL is empty, gives a bundle with all
    // fields empty.
    for (const Case& c : {
             Case{R"([{"type": "binary", "key": "linux", "binary_file_url": "/m/linux_g", "sha256": "aa"},
                      {"type": "binary", "key": "win", "binary_file_url": "/m/win_g", "sha256": "bb"}])",
                  "linux", "/m/linux_g", "aa"},
             Case{R"([{"type": "binary", "key": "win", "binary_file_url": "/m/win_g", "sha256": "bb"}])",
                  "win", "/m/win_g", "bb"},
             Case{R"([{"type": "binary", "key": "and", "binary_file_url": "/m/and_g"}])", "", "", ""},
             Case{R"([{"type": "binary", "key": "linux", "binary_file_url": ""}])", "", "", ""},
         })
    {
        SCOPED_TRACE(c.files);
        pelluvia::TaskMiniGame model;
        // The case's array is spliced in as data.files, with additional_data beside data. Parsing
        // must succeed first, since FindBundle works from the filled model.
        ASSERT_TRUE(
            model.UpdateFromJson(engine::Json::parse(std::string(R"({"data": {"files": )") + c.files +
                                                     R"(}, "additional_data": {"game_name": "g"}})")));
        const auto bundle = pelluvia::TaskMiniGameScript::FindBundle(model);
        EXPECT_EQ(bundle.prefix, c.prefix);
        EXPECT_EQ(bundle.path, c.path);
        EXPECT_EQ(bundle.sha256, c.sha);
    }
}

} // namespace
