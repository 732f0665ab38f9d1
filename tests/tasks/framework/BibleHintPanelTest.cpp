#include "tasks/framework/BibleHintPanel.h"

#include "app/PelluviaController.h"
#include "content/BibleVerse.h"
#include "tasks/reading/TextViewer.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/IPelText.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class BibleHintPanelTest : public FrameworkTest
{
protected:
    static constexpr float height = 300.0f;

    BibleHintPanel& Build(int flags, std::string iconPath)
    {
        lesson->title = u"The lost sheep";
        lesson->iconPath = std::move(iconPath);
        BibleHintPanel* panel = BibleHintPanel::Instance();
        EXPECT_NE(panel, nullptr);
        panel->currTask = task;
        panel->CreateObj(taskObject, 0.0f, height, engine::Color{1, 1, 1, 1}, flags, 100.0f);
        return *panel;
    }

    // Sets one verse, which builds the text view.
    static TextViewer& ShowVerse(BibleHintPanel& panel)
    {
        BibleVerse verse;
        verse.id = 1;
        verse.reference = u"Luke 15:4";
        verse.text = u"Suppose one of you has a hundred sheep and loses one of them.";
        panel.SetBibleTexts({verse}, {}, u"", u"");
        TextViewer* viewer = panel.GetTextViewer();
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }

    static IPelText* TextNamed(BibleHintPanel& panel, std::string_view name)
    {
        engine::Object* object = panel.GetObject().FindDeep(name);
        return object ? object->GetComponent<IPelText>() : nullptr;
    }

    void TearDown() override
    {
        BibleHintPanel::DestroyInstance();
        FrameworkTest::TearDown();
    }
};

TEST_F(BibleHintPanelTest, TheLessonTitleRowTakesSeventyUnitsOffTheText)
{
    BibleHintPanel& panel = Build(BibleHintPanel::LessonTitle, "");
    const float p = PelluviaController::padding;
    EXPECT_FLOAT_EQ(ShowVerse(panel).ViewSize().y, height - p - BibleHintPanel::resizeBtnHeight - 70.0f);
    engine::Object* row = panel.GetObject().FindDeep("Title");
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->LocalPosition().y, (height - 70.0f) / 2);
    IPelText* title = TextNamed(panel, "TitleText");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), u"The lost sheep");
}

TEST_F(BibleHintPanelTest, WithoutTheFlagThereIsNoTitleRow)
{
    BibleHintPanel& panel = Build(BibleHintPanel::None, "");
    EXPECT_FLOAT_EQ(ShowVerse(panel).ViewSize().y,
                    height - PelluviaController::padding - BibleHintPanel::resizeBtnHeight);
    EXPECT_EQ(panel.GetObject().FindDeep("Title"), nullptr);
}

// The title stands centred alone and beside the icon, left aligned, in the room the icon leaves.
TEST_F(BibleHintPanelTest, TheTitleMakesRoomForTheLessonIcon)
{
    struct Case
    {
        std::string iconPath;
        int alignment;
        float widthLess;
    };
    const float p = PelluviaController::padding;
    for (const Case& c : {Case{"", 4, 0.0f}, Case{"/lessons/icons/12.png", 3, 63.0f + 4 * p}})
    {
        SCOPED_TRACE(c.iconPath);
        BibleHintPanel& panel = Build(BibleHintPanel::LessonTitle, c.iconPath);
        IPelText* title = TextNamed(panel, "TitleText");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Alignment(), c.alignment);
        EXPECT_FLOAT_EQ(title->TextContainerSize().x, panel.Size().x - 2 * p - c.widthLess);
        BibleHintPanel::DestroyInstance();
        driver.Step(frame);
    }
}

} // namespace
} // namespace pelluvia::test
