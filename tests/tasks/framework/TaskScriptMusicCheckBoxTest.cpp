/*
 * Checks the check box with which a task screen lets the user force background music. The flag in
 * the settings is the shared state: the box takes its first value from it when created, and a
 * toggle writes the new value back. The tests cover both directions, the box's place and size, and
 * the static handler that receives a flag's name with the new value.
 */
#include "tasks/framework/TaskScript.h"

#include "settings/Settings.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/CheckBoxWithLabel.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

class TaskScriptMusicCheckBoxTest : public FrameworkTest
{
protected:
    static bool ForceMusic() { return Settings::HasFlag(PelluviaController::ForceBgMusicFlag); }
};

struct MusicCheckBoxCase
{
    const char* name;
    bool storedFlag;
    bool isMusicScene;
    // The expected height in multiples of the padding: with a padding of 9, -30 gives y = -270 and
    // -31.5 gives -283.5.
    float yInPaddings;
};

const MusicCheckBoxCase musicCheckBoxCases[] = {
    {"flag off, task screen", false, false, -30.0f},
    {"flag on, task screen", true, false, -30.0f},
    {"flag off, music scene", false, true, -31.5f},
    {"flag on, music scene", true, true, -31.5f},
};

TEST_F(TaskScriptMusicCheckBoxTest, TheBoxShowsTheStoredFlagWhereTheScreenPlacesIt)
{
    const float p = PelluviaController::padding;
    for (const MusicCheckBoxCase& c : musicCheckBoxCases)
    {
        SCOPED_TRACE(c.name);
        // Stored before the box is created, since the box reads the flag at that point.
        Settings::SetFlag(PelluviaController::ForceBgMusicFlag, c.storedFlag);
        ProbeTaskScript& probe = AddProbe(0.0f);
        CheckBoxWithLabel* box = probe.CreateBgMusicCheckBox(c.isMusicScene);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsCkecked(), c.storedFlag);
        // Showing the stored value stores nothing new.
        EXPECT_EQ(ForceMusic(), c.storedFlag);
        EXPECT_EQ(box->GetObject().Name(), "CheckBoxWithLabel");
        EXPECT_EQ(box->GetObject().Parent(), &probe.GetObject());
        EXPECT_FLOAT_EQ(box->Size().x, 0.95f * PelluviaController::ScreenWidth);
        EXPECT_FLOAT_EQ(box->Size().y, 45.0f);
        const engine::Vec3 at = box->GetObject().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, 0.0f);
        EXPECT_FLOAT_EQ(at.y, c.yInPaddings * p);
        EXPECT_FLOAT_EQ(at.z, -10.0f * p);
        // Removed at once, so that the next case starts without this probe and its box.
        driver.world.DestroyImmediate(probe.GetObject());
    }
}

TEST_F(TaskScriptMusicCheckBoxTest, TogglingTheBoxStoresTheFlag)
{
    Settings::SetFlag(PelluviaController::ForceBgMusicFlag, false);
    CheckBoxWithLabel* box = AddProbe(0.0f).CreateBgMusicCheckBox();
    ASSERT_NE(box, nullptr);
    box->ToggleCheck();
    EXPECT_TRUE(box->IsCkecked());
    EXPECT_TRUE(ForceMusic());
    box->ToggleCheck();
    EXPECT_FALSE(box->IsCkecked());
    EXPECT_FALSE(ForceMusic());
}

TEST_F(TaskScriptMusicCheckBoxTest, AnotherFlagIsIgnored)
{
    Settings::SetFlag(PelluviaController::ForceBgMusicFlag, false);
    Settings::SetFlag("mrLabel", false);
    // The handler is called directly, without a box. A name other than the music flag must store
    // nothing, neither under that name nor under the music flag; both start as false so that any
    // write would show.
    TaskScript::OnToggleSomeCheckBox(true, "mrLabel");
    EXPECT_FALSE(Settings::HasFlag("mrLabel"));
    EXPECT_FALSE(ForceMusic());
    TaskScript::OnToggleSomeCheckBox(true, std::string(PelluviaController::ForceBgMusicFlag));
    EXPECT_TRUE(ForceMusic());
}

} // namespace
} // namespace pelluvia::test
