/*
 * Checks the search for bible references that stand outside a {...} link, first as a rule on
 * single strings, then as the routine that goes through the lessons and shows a dialog. The second
 * test writes its own lesson files, starts the routine on a component in the driver's world and
 * steps frames until it has finished. It runs the routine twice, because the second run must
 * replace the reports of the first.
 */
#include "content/BibleRefCheck.h"

#include "content/Lesson.h"
#include "tests/content/ContentTest.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/PelText.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class Host final : public engine::Component
{
};

class BibleRefCheckTest : public ContentTest
{
};

TEST_F(BibleRefCheckTest, AReferenceOutsideALinkIsReported)
{
    // A reference needs a number on both sides of the colon, so ":16" and "Note: read" pass. In
    // the last case the brace comes after the reference and does not enclose it.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"John 3:16", true},   {u"Chapter 3", false}, {u"{John 3:16}", false}, {u":16", false},
        {u"Note: read", false}, {u"", false},          {u"Ps 23:1 {x", true}};
    for (const auto& [text, broken] : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(text));
        EXPECT_EQ(Lesson::IsBrokenBibleRef(text), broken);
    }
}

TEST_F(BibleRefCheckTest, TheCheckReadsEveryVisibleLessonAndShowsTheReports)
{
    Settings::SetDeveloperMode(true); // task titles are kept in developer mode only
    ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
        R"({"lessons": [{"number": 1, "url": "/lessons/json/1.json", "published": true},
                        {"number": 2, "url": "/lessons/json/2.json", "published": true, "tags": ["system"]}]})",
        true));
    WriteData("/lessons/json/1.json", R"({"tasks": [
        {"id": 4, "type": "slideshow", "data": {"title": "John 3:16", "subtitle": "{Gen 1:1}", "slides": []}},
        {"id": 0, "type": "slideshow", "data": {"title": "Acts 2:1", "slides": []}}]})");
    WriteData("/lessons/json/2.json",
              R"({"tasks": [{"id": 5, "type": "slideshow", "data": {"title": "Ex 3:1"}}]})");

    auto& host = driver.world.CreateObject("host").AddComponent<Host>();
    host.StartRoutine(Lesson::FindBrokenBiblRefIe());
    driver.Steps(5);
    // Of the four references only one is reported: Gen 1:1 is inside a link, and neither the task
    // with id 0 nor lesson 2, tagged "system", adds a line.
    EXPECT_EQ(BibleRefCheck::Reports(), std::vector<std::u16string>{u"John 3:16   taskId = 4"});
    ASSERT_TRUE(DialogM::isShown());
    EXPECT_EQ(DialogM::Shown().description, "Wrong ref in title, subtitles");
    // Each report is a line of the dialog's scrolling list, hanging from its top centre.
    const engine::Object* dialog = DialogM::DialogObject();
    ASSERT_NE(dialog, nullptr);
    const engine::Object* line = dialog->Find("ObjsList/Sub");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->GetComponent<engine::BoxCollider>(), nullptr);
    const IPelText* text = line->GetComponent<PelText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Pivot(), engine::Vec2(0.5f, 1.0f));

    WriteData("/lessons/json/1.json", R"({"tasks": []})");
    // Emptied so that the second run does not work from the text kept by the first.
    Lesson::GetLessonByNumber(1)->jsonString.clear();
    host.StartRoutine(Lesson::FindBrokenBiblRefIe());
    driver.Steps(5);
    EXPECT_TRUE(BibleRefCheck::Reports().empty());
    EXPECT_EQ(DialogM::Shown().type, "info");
    EXPECT_EQ(DialogM::Shown().description, "Wrong bibleRef in title, subtitle not found!");
}

} // namespace
} // namespace pelluvia::test
