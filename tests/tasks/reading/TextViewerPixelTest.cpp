/*
 * Lays out a Bible chapter much as the app shows it, marks a searched verse and saves a picture of
 * the result. It works without the fixture, so the test itself sets the screen size, padding and
 * camera before it creates the viewer.
 */
#include "tasks/reading/TextViewer.h"

#include "app/PelluviaController.h"
#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia
{
namespace
{

// Adjacent literals join into one string; only \n ends a line. The five lines give two headers (##
// and **) and three paragraphs: text, picture, text.
constexpr const char* chapterText =
    "## Genesis 1\n"
    "1 In the beginning God created the heaven and the earth. 2 And the earth was without form, and void; "
    "and "
    "darkness was upon the face of the deep. And the Spirit of God moved upon the face of the waters.\n"
    "[picture]\n"
    "3 And God said, Let there be light: and there was light. 4 And God saw the light, that it was good: and "
    "God "
    "divided the light from the darkness.\n"
    "** Read also {John 1:1-5}";

TEST(TextViewerPixelTest, ABibleChapterWithAHeaderVerseNumbersAPictureAndAMarkedHit)
{
    ::test::ResetAppState();
    // Keeps the settings store in a temporary folder for the length of the test.
    const engine::ScopedTempFolder folder{"pelluvia-reading-pixels"};
    ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    // The built-in texts are read through the resources that Open adds.
    ASSERT_TRUE(::test::LoadSampleAppTexts());
    PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::ScreenWidth = 1280.0f;
    // Must be set before Create: the offsets passed there are worked out from it, -36 above and 27
    // below.
    PelluviaController::padding = 9.0f;
    PelluviaController::mainCamera = shot.Camera();
    engine::Object& root = shot.World().CreateObject("Objects");

    // The name is what [picture] in the text is matched with, in any case.
    PelSprite* picture = PelSprite::CreateSpriteFromTexture("PICTURE", nullptr, {160.0f, 160.0f},
                                                            shot.LoadTexture("Textures/bible_hint"));
    ASSERT_NE(picture, nullptr);
    const std::vector<engine::Object*> items{&picture->GetObject()};
    // As the Bible text panel lays it out: the text 4 p higher, 3 p more below.
    TextViewer* viewer =
        TextViewer::Create(&root, {0.0f, 0.0f, 0.0f}, {900.0f, 640.0f}, chapterText, 0.0f, &items,
                           {-4.0f * PelluviaController::padding, 3.0f * PelluviaController::padding});
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->ParagraphsList().size(), 3u);
    EXPECT_EQ(viewer->ParagraphsList()[1].type, TextViewer::ParagraphType::Image);
    ASSERT_EQ(viewer->HeadersList().size(), 2u);
    // The search text is a whole verse with its number, though the layout may show that number
    // raised. An empty MissingWords means that each word was found.
    ASSERT_TRUE(viewer->Search("3 And God said, Let there be light: and there was light.", true));
    EXPECT_EQ(viewer->MissingWords(), "");
    // Each round steps the world first and the viewer after it, the same order as Frame in the
    // fixture.
    for (int i = 0; i < 40; ++i)
    {
        shot.Steps(1);
        viewer->UpdateTextViewer();
    }
    // The assertions above cover counts, types and the hit; the look of the page is left to this
    // image.
    shot.Save("reading-textviewer");
    ::test::ResetAppState();
}

} // namespace
} // namespace pelluvia
