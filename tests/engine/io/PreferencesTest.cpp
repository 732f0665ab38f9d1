/*
 * Checks that Preferences keeps typed values under string keys, gives the default for an absent
 * key or another type, and has values on disk as soon as a set returns. The fixture opens a store
 * in a new temporary folder for each test. Tests of persistence close that store first and open
 * the same path again, so what they read comes from the file.
 */
#include "engine/io/Preferences.h"

#include "engine/io/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

namespace engine
{
namespace
{

class PreferencesTest : public ::testing::Test
{
protected:
    // The data folder does not exist yet, so Open has to create it. A failed assertion here keeps
    // the test body from running with a null store.
    void SetUp() override
    {
        prefs = Preferences::Open(File());
        ASSERT_NE(prefs, nullptr);
    }
    std::filesystem::path File() const { return temp / "data/prefs.sqlite"; }

    // Members are destroyed in reverse order: the store closes first, then its folder is deleted,
    // and the log capture ends last, so it covers both.
    LogCapture log;
    ScopedTempFolder temp;
    std::unique_ptr<Preferences> prefs;
};

TEST_F(PreferencesTest, AbsentKeysReadAsTheDefault)
{
    EXPECT_FALSE(prefs->Has("missing"));
    EXPECT_EQ(prefs->GetInt("missing"), 0);
    EXPECT_EQ(prefs->GetInt("missing", 7), 7);
    EXPECT_EQ(prefs->GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(prefs->GetString("missing", "none"), "none");
}

TEST_F(PreferencesTest, ValuesReadBackExactly)
{
    // The zero byte is added on its own because a conversion from a literal stops at the first
    // one. Reading the text back whole shows that its length is stored, not guessed from a
    // terminator.
    const std::string text = std::string("Łódź \xF0\x9F\x8C\x88 ") + '\0' + "tail";
    ASSERT_TRUE(prefs->SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(prefs->SetInt("max", std::numeric_limits<int>::max()));
    ASSERT_TRUE(prefs->SetFloat("tenth", 0.1f));
    ASSERT_TRUE(prefs->SetFloat("infinite", std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(prefs->SetString("text", text));
    ASSERT_TRUE(prefs->SetString("empty", ""));
    // An empty key is a key like any other, and an empty value is not the same as an absent one:
    // below, GetString gives "" and not the default.
    ASSERT_TRUE(prefs->SetString("", "empty key"));

    EXPECT_EQ(prefs->GetInt("min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs->GetFloat("infinite"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs->GetString("text"), text);
    EXPECT_EQ(prefs->GetString("empty", "default"), "");
    EXPECT_TRUE(prefs->Has("empty"));
    EXPECT_EQ(prefs->GetString(""), "empty key");
}

TEST_F(PreferencesTest, ReadingAsAnotherTypeGivesTheDefault)
{
    ASSERT_TRUE(prefs->SetInt("int", 5));
    ASSERT_TRUE(prefs->SetFloat("float", 2.5f));
    ASSERT_TRUE(prefs->SetString("digits", "12"));

    // No conversion takes place between types, not even from int to float or from the text "12" to
    // a number.
    EXPECT_EQ(prefs->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetString("int", "d"), "d");
    EXPECT_EQ(prefs->GetInt("float", -1), -1);
    EXPECT_EQ(prefs->GetString("float", "d"), "d");
    EXPECT_EQ(prefs->GetInt("digits", -1), -1);
    EXPECT_EQ(prefs->GetFloat("digits", -1.0f), -1.0f);
}

TEST_F(PreferencesTest, SettingAnotherTypeReplacesValueAndType)
{
    ASSERT_TRUE(prefs->SetInt("key", 1));
    ASSERT_TRUE(prefs->SetString("key", "now text"));
    EXPECT_EQ(prefs->GetString("key"), "now text");
    // A key holds one value of one type, so the earlier int is gone and not hidden behind the
    // text.
    EXPECT_EQ(prefs->GetInt("key", -1), -1);
}

TEST_F(PreferencesTest, NanIsRefusedAndOldValueKept)
{
    ASSERT_TRUE(prefs->SetFloat("volume", 0.8f));
    // The refused set returns false and logs a problem, and the stored 0.8f stays.
    EXPECT_FALSE(prefs->SetFloat("volume", std::nanf("")));
    EXPECT_EQ(prefs->GetFloat("volume"), 0.8f);
    EXPECT_TRUE(log.Mentions("NaN"));
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll)
{
    ASSERT_TRUE(prefs->SetInt("a", 1));
    ASSERT_TRUE(prefs->SetInt("b", 2));
    EXPECT_TRUE(prefs->DeleteKey("a"));
    // Deleting a key that was never set succeeds, since the key is absent afterwards either way.
    EXPECT_TRUE(prefs->DeleteKey("never-set"));
    EXPECT_FALSE(prefs->Has("a"));
    EXPECT_TRUE(prefs->Has("b"));

    EXPECT_TRUE(prefs->DeleteAll());
    EXPECT_FALSE(prefs->Has("b"));
    // DeleteAll empties the store but leaves it open for new values.
    ASSERT_TRUE(prefs->SetInt("after", 3));
    EXPECT_EQ(prefs->GetInt("after"), 3);
}

TEST_F(PreferencesTest, SurvivesARestart)
{
    ASSERT_TRUE(prefs->SetInt("listened", 3));
    ASSERT_TRUE(prefs->SetFloat("volume", 0.25f));
    ASSERT_TRUE(prefs->SetString("lesson-ts", "1700000000123"));
    ASSERT_TRUE(prefs->SetInt("gone", 1));
    ASSERT_TRUE(prefs->DeleteKey("gone"));
    // Closes the store, so the values below can't come from its memory.
    prefs.reset();

    auto reopened = Preferences::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("listened"), 3);
    EXPECT_EQ(reopened->GetFloat("volume"), 0.25f);
    EXPECT_EQ(reopened->GetString("lesson-ts"), "1700000000123");
    EXPECT_FALSE(reopened->Has("gone"));
}

TEST_F(PreferencesTest, EverySetIsOnDiskWhenItReturns)
{
    // An open SQLite connection must not be carried across a fork, so the parent closes its store
    // first and the child opens its own.
    prefs.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child dies without closing anything, as a crashing app would.
        auto store = Preferences::Open(File());
        // The exit code is 0 only if the open and both sets succeeded. _exit skips destructors and
        // exit handlers, so nothing gets a late chance to write.
        const bool stored = store && store->SetInt("streak", 12) && store->SetString("name", "Ola");
        ::_exit(stored ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal, for which the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto reopened = Preferences::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("streak"), 12);
    EXPECT_EQ(reopened->GetString("name"), "Ola");
}

TEST_F(PreferencesTest, OpeningADamagedFileFailsWithoutCrashing)
{
    // A page full of 'x' has no valid database header.
    ASSERT_TRUE(FileSystem::WriteText(temp / "damaged.sqlite", std::string(4096, 'x')));
    EXPECT_EQ(Preferences::Open(temp / "damaged.sqlite"), nullptr);
    ASSERT_TRUE(FileSystem::WriteText(temp / "blocker", "file"));
    // "blocker" is a file, so no folder can be made in its place to hold the database.
    EXPECT_EQ(Preferences::Open(temp / "blocker/prefs.sqlite"), nullptr);
    EXPECT_FALSE(log.Problems().empty());
}

} // namespace
} // namespace engine
