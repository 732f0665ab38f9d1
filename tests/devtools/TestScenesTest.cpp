/*
 * Drives the developer test scenes through a real world and checks what they leave behind:
 * objects, component state, log lines, files and pixels. Most tests add one component to a new
 * object, set its fields, let frames run so that it starts, and then read the result. The fields
 * therefore have to be set before the first frame wherever the start uses them. Log lines serve as
 * proof that a step ran, often with an exact count so that a second run would show. The file,
 * letter and region checks call static functions and need no frame.
 */
#include "tests/devtools/DevtoolsFixture.h"
#include "tests/support/SourceDir.h"

#include "app/DeveloperBuild.h"
#include "devtools/AnimTest.h"
#include "devtools/AudioTest.h"
#include "devtools/RegionPaintTest.h"
#include "devtools/TestQuenScene.h"
#include "devtools/TestRenderTexture.h"
#include "devtools/TestScene.h"
#include "devtools/TestScroller.h"
#include "devtools/TestUText.h"
#include "devtools/testUI.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/io/FileSystem.h"

#include <fstream>

namespace
{

using pelluvia::TestQuenScene;

// Adds nothing to the fixture; it only gives these tests a suite name of their own. GoogleTest
// builds a new fixture object for each test, so state set up in one test body is not handed to the
// next through its members.
class TestScenesTest : public test::DevtoolsFixture
{
};

TEST_F(TestScenesTest, WholeFileReadsAndWritesStayInsideTheDataFolder)
{
    // This file lies beside the data folder, so "../outside.txt" would reach a file that really
    // exists. A refusal below is therefore due to the path and not to a missing file.
    const std::filesystem::path outside = folder / "outside.txt";
    std::ofstream(outside) << "secret";
    // In "a/../../outside.txt" the first ".." only cancels "a"; the second one leaves the folder.
    // Looking at the start of a path alone would let it through.
    const char* refused[] = {"../outside.txt", "/../outside.txt", "a/../../outside.txt", ""};
    for (const char* path : refused)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(TestQuenScene::ReadTextFile(path).has_value());
        EXPECT_FALSE(TestQuenScene::WriteTextFile(path, "overwritten"));
    }
    // This read has to come before the write below, which creates a file at that very place inside
    // the data folder.
    EXPECT_FALSE(TestQuenScene::ReadTextFile(outside.string()).has_value())
        << "a path from the root names a file of the data folder, not the file system's";
    EXPECT_TRUE(TestQuenScene::WriteTextFile(outside.string(), "overwritten"));
    // relative_path() drops the root: /tmp/x/outside.txt is expected at data/tmp/x/outside.txt.
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / outside.relative_path()));
    std::ifstream kept(outside);
    std::string text;
    // Extraction stops at white space, which is enough here: both "secret" and "overwritten" are
    // single words.
    kept >> text;
    EXPECT_EQ(text, "secret");

    EXPECT_EQ(TestQuenScene::WriteTextFile("/scratch/notes.txt", "one two"), pelluvia::kDeveloperBuild)
        << "only developer builds touch files from a test scene";
    // Written with a leading slash and read without one: both spellings name the same file.
    EXPECT_EQ(TestQuenScene::ReadTextFile("scratch/notes.txt"), "one two");
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "scratch" / "notes.txt"));
}

TEST_F(TestScenesTest, TheLettersOfAFileAreEachCollectedOnce)
{
    ASSERT_TRUE(TestQuenScene::WriteTextFile("letters.txt", "абба, ab"));
    // Letters keep the order of their first appearance, and the comma and the space count too. The
    // Cyrillic "а" and the Latin "a" are different characters, so both stay.
    EXPECT_EQ(TestQuenScene::CollectLetters("letters.txt"), u"аб, ab");
    EXPECT_EQ(TestQuenScene::CollectLetters("missing.txt"), u"");
}

TEST_F(TestScenesTest, TheProgressDemoCountsByFivesAndFillsByTheLogarithm)
{
    TestQuenScene& scene = driver->world.CreateObject("Scene").AddComponent<TestQuenScene>();
    Frames();
    EXPECT_NE(scene.GetObject().FindChild("TestSpine"), nullptr);
    EXPECT_EQ(log.Containing("Test scene loaded.").size(), 1u);
    // Switched on only after the opening frames, so that none of their time is counted and the
    // total below is exact.
    scene.timerEnable = true;
    // Slightly more than 4 x 0.005 = 0.02 s, so that rounding cannot lose the fourth step; a fifth
    // would need 0.025 s.
    driver->Step(0.0201);
    EXPECT_EQ(scene.iCountProgress, 20) << "four steps of 0.005 s";
    // Only the whole part of the logarithm counts: 2.99 becomes 2, and 1 - 2/100 = 0.98.
    EXPECT_FLOAT_EQ(scene.fillAmount, 1.0f - 2.0f / 100.0f) << "ln 20 is 2.99";
    scene.timerEnable = false;
    // A full second would be 200 more steps if the timer still ran.
    driver->Step(1.0);
    EXPECT_EQ(scene.iCountProgress, 20);
}

TEST_F(TestScenesTest, AnEffectOfNoDurationOnlyMovesTheObject)
{
    engine::Object& object = driver->world.CreateObject("Anim");
    object.SetLocalPosition({-3.0f, 2.0f, 5.0f});
    // A scale other than 1, like the y and z above, shows whether the effect resets what it should
    // leave alone.
    object.SetLocalScale({2.0f, 2.0f, 1.0f});
    pelluvia::AnimTest& anim = object.AddComponent<pelluvia::AnimTest>();
    anim.NumEffect = 2;
    anim.duration = 0.0f;
    Frames(3);
    EXPECT_EQ(object.LocalPosition(), engine::Vec3(1.5f, 2.0f, 5.0f));
    EXPECT_EQ(object.LocalScale(), engine::Vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(object.LocalEulerAngles(), engine::Vec3(0.0f));
}

TEST_F(TestScenesTest, AnAppearanceGrowsFromATenthAndEndsAtItsPlace)
{
    engine::Object& object = driver->world.CreateObject("Anim");
    object.SetLocalPosition({-3.0f, 2.0f, 5.0f});
    pelluvia::AnimTest& anim = object.AddComponent<pelluvia::AnimTest>();
    anim.NumEffect = 3;
    anim.duration = 1.0f;
    Frames(2);
    // The limit leaves room for the little growth of the first frames above the starting 0.1.
    EXPECT_LT(object.LocalScale().x, 0.2f);
    Frames(90);
    EXPECT_NEAR(object.LocalPosition().x, 1.5f, 1e-3f);
    EXPECT_NEAR(object.LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(TestScenesTest, TheEmptyTestSceneSaysItLoaded)
{
    driver->world.CreateObject("Scene").AddComponent<pelluvia::TestScene>();
    Frames();
    EXPECT_EQ(log.Containing("Test scene loaded.").size(), 1u);
}

TEST_F(TestScenesTest, TheScrollerLaysSevenFlagsOutAQuarterScreenApart)
{
    pelluvia::TestScroller& scene =
        driver->world.CreateObject("Scene").AddComponent<pelluvia::TestScroller>();
    Frames(2);
    engine::Object* view = scene.GetObject().FindChild("ScrollerViewArea");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(scene.Scroller(), nullptr);
    const engine::Object* first = view->FindDeep("flag0");
    const engine::Object* second = view->FindDeep("flag1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(view->FindDeep("flag6"), nullptr);
    // A quarter of 720 is 180 and the gap is 5 % of 720, which is 36, so neighbours stand 216
    // apart.
    EXPECT_FLOAT_EQ(second->LocalPosition().x - first->LocalPosition().x, 720.0f / 4.0f + 0.05f * 720.0f);
    EXPECT_EQ(log.Containing("TestScroller scene loaded.").size(), 1u);
}

TEST_F(TestScenesTest, TheTextBoundsAreMarkedATenthOfASecondLater)
{
    pelluvia::TestUText& scene = driver->world.CreateObject("Scene").AddComponent<pelluvia::TestUText>();
    Frames();
    ASSERT_NE(scene.Text(), nullptr);
    // The marker must not be there yet: the first frames end before the delay does.
    EXPECT_EQ(scene.Marker(), nullptr);
    driver->Step(0.2);
    // The long step passes the tenth of a second; this short one gives the scene one more frame to
    // place the marker.
    driver->Step(0.01);
    ASSERT_NE(scene.Marker(), nullptr);
    EXPECT_EQ(scene.Marker()->Name(), "TestPosition");
    EXPECT_EQ(log.Containing("rectT.size = ").size(), 1u);
    EXPECT_TRUE(scene.Text()->AlignByGeometry());
}

TEST_F(TestScenesTest, AClickMeasuresTheTwoLineText)
{
    engine::Object& object = driver->world.CreateObject("Scene");
    pelluvia::testUI& scene = object.AddComponent<pelluvia::testUI>();
    // The text is handed over before the first frame, since the scene has already logged its size
    // by the end of the opening frames.
    scene.testText = pelluvia::UTextCreate::CreateUiTextGO(&object, "testText", false);
    ASSERT_NE(scene.testText, nullptr);
    Frames();
    EXPECT_EQ(log.Containing("size.y = ").size(), 1u);
    scene.OnClick();
    EXPECT_EQ(scene.testText->Text(), u"ddjhg\r\nerwerw");
    EXPECT_EQ(log.Containing("text width = ").size(), 1u);
}

TEST_F(TestScenesTest, TheObjectShowsItsNewRenderTexture)
{
    engine::Object& object = driver->world.CreateObject("Scene");
    pelluvia::TestRenderTexture& scene = object.AddComponent<pelluvia::TestRenderTexture>();
    Frames();
    ASSERT_NE(scene.Picture(), nullptr);
    EXPECT_EQ(scene.Picture()->Width(), 200);
    EXPECT_EQ(scene.Picture()->Height(), 200);
    // The test adds no renderer itself, so the component has to see to both the renderer and its
    // material.
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->material, nullptr);
    // Compares the texture itself and not its content, so a copy of the picture would fail.
    EXPECT_EQ(renderer->material->GetTexture("_MainTex"), scene.Picture()->ColorTexture());
}

TEST_F(TestScenesTest, TheDownloadedVoicePlaysAndATapStopsIt)
{
    // The local server's files come from this folder: server/voice.ogg is asked for as /voice.ogg.
    // The copy has to be in place before the frames start the download.
    std::filesystem::create_directories(folder / "server");
    std::filesystem::copy_file(test::SourceDir() / "resources" / "Sounds" / "taskReady.ogg",
                               folder / "server" / "voice.ogg");
    engine::Object& object = driver->world.CreateObject("Scene");
    pelluvia::AudioTest& scene = object.AddComponent<pelluvia::AudioTest>();
    scene.sourcePath = server->Host() + "/voice.ogg";
    // The source appears only some frames later, hence the null check inside the condition. The
    // assertion stops the test on a timeout, before the lines below use the source and the clip.
    ASSERT_TRUE(RunUntil([&] { return scene.Source() && scene.Source()->IsPlaying(); }));
    EXPECT_EQ(scene.Source()->Clip(), scene.Clip());
    EXPECT_GT(scene.Clip()->Length(), 0.0);
    EXPECT_FALSE(log.Containing("Path         ").empty());
    EXPECT_FALSE(log.Containing("Загружено байтов: ").empty());
    scene.OnMouseUpAsButton();
    EXPECT_FALSE(scene.Source()->IsPlaying());
    // The tap is a toggle: a second one starts the voice again.
    scene.OnMouseUpAsButton();
    EXPECT_TRUE(scene.Source()->IsPlaying());
}

// The older stream test plays an MPEG file once part of it has arrived and logs its progress to
// the end of the download; a file the server does not have is a download error.
TEST_F(TestScenesTest, TheOlderStreamTestPlaysAnMpegFileAndReportsAMissingOne)
{
    std::filesystem::create_directories(folder / "server");
    std::filesystem::copy_file(test::SourceDir() / "tests" / "fixtures" / "audio" / "tone-44100-stereo.mp3",
                               folder / "server" / "song.mp3");
    engine::Object& object = driver->world.CreateObject("Scene");
    pelluvia::AudioTest& scene = object.AddComponent<pelluvia::AudioTest>();
    // Its own first-frame download stays on this machine too.
    scene.sourcePath = server->Host() + "/song.mp3";
    // Runs as a routine beside the component's own download, so its progress shows only while
    // RunUntil lets frames pass.
    scene.StartRoutine(scene.PlayStreamAudio(server->Host() + "/song.mp3"));
    ASSERT_TRUE(RunUntil([&] { return !log.Containing("5 www progress=").empty(); }));
    EXPECT_FALSE(log.Containing("0 www progress=").empty());
    EXPECT_EQ(log.Containing("!!!! PlayNewMusic frequency = 44100  audioPath = ").size(), 1u);
    ASSERT_NE(scene.StreamedClip(), nullptr);
    EXPECT_TRUE(scene.StreamedClip()->IsComplete());
    // Has to be checked before the missing file is requested, because that request puts this very
    // message in the log.
    EXPECT_TRUE(log.Containing("DownloadError!!!").empty());

    scene.StartRoutine(scene.PlayStreamAudio(server->Host() + "/missing.mp3"));
    ASSERT_TRUE(RunUntil([&] { return !log.Containing("DownloadError!!!").empty(); }));
}

TEST_F(TestScenesTest, RegionPixelsAreMarkedPaintedAndToggled)
{
    using pelluvia::RegionPaintTest;
    using C = engine::Color32;
    auto picture = engine::Texture::Solid(3, 1, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Alpha carries the mark: 240 lies just below the range, 241 is its lowest value and 254 is a
    // high one. Both of the latter become 1.
    const C cases[] = {{10, 20, 30, 240}, {10, 20, 30, 241}, {10, 20, 30, 254}};
    for (int x = 0; x < 3; ++x)
        picture->SetPixel32(x, 0, cases[x]);
    RegionPaintTest::MarkRegions(*picture);
    EXPECT_EQ(picture->GetPixel32(0, 0).a, 240) << "below the region range";
    EXPECT_EQ(picture->GetPixel32(1, 0).a, 1);
    EXPECT_EQ(picture->GetPixel32(2, 0).a, 1);

    auto brush = engine::Texture::Solid(3, 1, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    brush->SetPixel32(2, 0, C{255, 255, 255, 255});
    // The brush is centred on the given pixel: three wide at x = 1, it covers x = 0 to 2. Its
    // black pixels fall on 0 and 1 and its white one on 2, so only pixel 1 is both marked and
    // under black.
    RegionPaintTest::PaintBrush(*picture, *brush, 1, 0);
    EXPECT_EQ(picture->GetPixel32(0, 0), (C{10, 20, 30, 240})) << "an unmarked pixel keeps its colour";
    EXPECT_EQ(picture->GetPixel32(1, 0), RegionPaintTest::paintColor);
    EXPECT_EQ(picture->GetPixel32(2, 0), (C{10, 20, 30, 1})) << "a white brush pixel paints nothing";

    // Painting replaced this pixel's colour, so it is set again, now with the other mark. The
    // picture then holds 240, 252 and 1, and one call has to turn 252 into 1 and 1 into 252.
    picture->SetPixel32(1, 0, C{10, 20, 30, 252});
    RegionPaintTest::ToggleRegion(*picture, 2, 0);
    EXPECT_EQ(picture->GetPixel32(2, 0).a, 252);
    EXPECT_EQ(picture->GetPixel32(1, 0).a, 1);
    EXPECT_EQ(picture->GetPixel32(0, 0).a, 240) << "neither mark: untouched";
}

} // namespace
