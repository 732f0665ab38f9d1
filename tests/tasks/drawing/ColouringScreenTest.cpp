#include "app/CoreSettings.h"
#include "content/TaskColorizeImageResult.h"
#include "scores/PlayGamesScript.h"
#include "settings/Features.h"
#include "storage/NrbfCodec.h"
#include "storage/Storage.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "tasks/drawing/ColorizeMapHelper.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "content/tasks/TaskColorizeImage.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/drawing/DrawingSlides.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "tasks/drawing/mobilePainter.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/ButtonS_UI.h"
#include "platform/WebView.h"
#include "tests/support/app/RecordingWebView.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageCodec.h"
#include "engine/resources/Templates.h"

#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

namespace pelluvia::test
{
namespace
{

// The colouring task of sample lesson 150 on its screen, on the fake clock.
class ColouringScreenTest : public SampleTaskPixelTest
{
protected:
    void SetUp() override
    {
        SampleTaskPixelTest::SetUp();
        ASSERT_TRUE(Features::UpdateFromJson(R"({"data":{"flags":["enableColoringUndo"]}})"));
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(150, root / "data", lesson));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
        DrawingTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    }

    TaskColorizeImageScript& Open()
    {
        engine::Object* obj = driver.world.GetSystem<engine::Templates>()->Instantiate(
            "Prefabs/Tasks/ColorizeImage/TaskColorizeImage", taskObject);
        auto* screen = obj->GetComponent<TaskColorizeImageScript>();
        Run(1.0);
        screen->RunTaskSafe();
        Run(0.5);
        return *screen;
    }

    // A tap with the bucket and the panel's paint k at texture coordinate uv (the hull at
    // (0.5, 0.33)), then the check's frames.
    void Fill(TaskColorizeImageScript& screen, int paint, engine::Vec2 uv)
    {
        screen.Panel()->SelectPaint(paint);
        screen.Panel()->SelectTool("tool_bucket");
        screen.drawMode = static_cast<int>(screen.Panel()->drawMode);
        screen.selColorMagic = false;
        Run(0.1);
        screen.Painter()->DrawBegan(uv);
        screen.Painter()->DrawEnd();
        AwaitCheck(screen);
    }

    // The painted check scans on a thread of its own, which the fake clock does not wait for.
    void AwaitCheck(TaskColorizeImageScript& screen)
    {
        for (int k = 0; k < 2000 && screen.Painter()->IsCheckRunning(); ++k)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver.Step(frame);
        }
        Run(0.1);
    }

    // A child's tap at a world point, through the main camera.
    void TapAt(engine::Vec3 world)
    {
        const engine::Vec3 at = PelluviaController::mainCamera->WorldToScreenPoint(world);
        driver.world.GetInput().InjectMouseMove({at.x, at.y});
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }

    // The pictures' files are written on threads of their own too.
    static void AwaitWrites(const TaskColorizeImageScript& screen)
    {
        for (int k = 0; k < 5000 && !screen.PicturesWritten(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(screen.PicturesWritten());
    }

    void Leave(TaskColorizeImageScript& screen)
    {
        screen.SaveResult();
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }

    // The first picture stands between its area's upper edge (under the title) and the draw
    // panel, as far from one as from the other and at least a padding from each.
    static void ExpectPictureBetweenTitleAndPanel(const TaskColorizeImageScript& screen)
    {
        const engine::Object* quad = screen.goPics.front().Get();
        ASSERT_NE(quad, nullptr);
        ASSERT_NE(quad->Parent(), nullptr);
        ASSERT_NE(screen.Panel(), nullptr);
        const engine::Texture& picture = *screen.texsPaint.front();
        const float half = screen.pngsAlfa.front().scaleTex * static_cast<float>(picture.Height()) / 2.0f;
        const DrawPanel& panel = *screen.Panel();
        const float above = quad->Parent()->Position().y - (quad->Position().y + half);
        const float below =
            quad->Position().y - half - (panel.GetObject().Position().y + panel.PanelHeight() / 2.0f);
        const float p = PelluviaController::padding;
        EXPECT_GE(above, p - 0.5f) << "clear of the title";
        EXPECT_GE(below, p - 0.5f) << "clear of the draw panel";
        EXPECT_NEAR(above, below, 1.0f) << "in the middle of the room between them";
        // The area's box hangs from its upper edge as the area does, so taps and whatever
        // measures the area find it where the picture shows.
        const auto* box = quad->Parent()->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(quad->Parent()->Position().y + box->center.y + box->size.y / 2.0f,
                    quad->Parent()->Position().y, 0.5f);
    }

    static engine::Color32 Pixel(const TaskColorizeImageScript& screen, engine::Vec2 uv)
    {
        const engine::Texture& texture = *screen.texsPaint.front();
        return texture.GetPixel32(static_cast<int>(uv.x * static_cast<float>(texture.Width())),
                                  static_cast<int>(uv.y * static_cast<float>(texture.Height())));
    }
};

constexpr engine::Vec2 hull{0.5f, 0.33f};

// A task without areas of its own gets the default title and two work areas. The picture has no
// use for the second, so it takes both: on a wide screen it is as tall as the two together less
// its margins, not half of that.
TEST_F(ColouringScreenTest, WithTheDefaultAreasThePictureFillsBothWorkAreas)
{
    task->areas.clear();
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    const engine::Texture& picture = *screen.texsPaint.front();
    const float W = PelluviaController::ScreenWidth, H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    ASSERT_GT(W, H);
    const float width =
        (W - 4.0f * p) / static_cast<float>(picture.Width()) * static_cast<float>(picture.Height());
    const float shown = screen.pngsAlfa.front().scaleTex * static_cast<float>(picture.Height());
    EXPECT_GE(shown, std::min(width, 0.6f * H - 2.0f * p) - 1.0f);
    ExpectPictureBetweenTitleAndPanel(screen);
    ASSERT_NE(screen.WorkArea2(), nullptr);
    EXPECT_FALSE(screen.WorkArea2()->ActiveSelf());
}

// On a tall screen the picture keeps a margin from both side edges and stands in the middle of
// the room between the title and the panel, the paints stand clear above
// the taller navigation bar, and the arrow plate ends the panel inside the screen.
TEST_F(ColouringScreenTest, OnATallScreenThePictureAndThePaletteStandInsideIt)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, 720, 1280)) GTEST_SKIP() << shot.SkipReason();
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    const float W = PelluviaController::ScreenWidth, H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    ASSERT_LT(W, H);
    const engine::Texture& picture = *screen.texsPaint.front();
    EXPECT_LE(screen.pngsAlfa.front().scaleTex * static_cast<float>(picture.Width()), W - 2.0f * p);
    ExpectPictureBetweenTitleAndPanel(screen);
    DrawPanel& panel = *screen.Panel();
    const float panelBottom = panel.GetObject().Position().y - panel.PanelHeight() / 2.0f;
    EXPECT_GE(panelBottom, PelluviaController::NaviBarHeight() - H / 2.0f) << "the paints above the bar";
    const engine::Object* more = panel.GetObject().Find("Mask/morePaints");
    ASSERT_NE(more, nullptr);
    EXPECT_LE(more->Position().x, W / 2.0f + 0.5f) << "the plate's round end inside the screen";
    ASSERT_TRUE(more->ActiveSelf());
    const engine::Object* strip = panel.GetObject().Find("Paints");
    ASSERT_NE(strip, nullptr);
    // No paint shows cut by the plate: every one in view ends left of the plate's left end.
    const float plateLeft = more->Position().x - more->GetComponent<engine::SlicedSprite>()->dimensions.x;
    int inView = 0;
    for (const auto& child : strip->Children())
        if (child->Name().starts_with("paint_") && child->ActiveSelf())
        {
            ++inView;
            EXPECT_LE(child->Position().x + child->GetComponent<engine::BoxCollider>()->size.x / 2.0f,
                      plateLeft)
                << child->Name() << " runs under the plate";
        }
    EXPECT_GE(inView, 5) << "the magic paint and the first four or more stay in view";
    shot.Steps(2);
    EXPECT_FALSE(shot.Save("drawing-colouring-tall").empty());
}

// A drawing task's blank canvas stands inside its work area on a warm rim: a sheet of paper,
// not a white gap running under the title.
TEST_F(ColouringScreenTest, ABlankCanvasStandsInsideItsAreaOnARim)
{
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    colouring->drawingOnly = true;
    for (ColorableImage& image : colouring->images)
        image.rasterImagePath.clear();
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    const engine::Object* quad = screen.goPics.front().Get();
    ASSERT_NE(quad, nullptr);
    const engine::Object* area = quad->Parent();
    ASSERT_NE(area, nullptr);
    const engine::Vec2 areaSize = DrawingSlides::BoxSize(*area);
    const engine::Texture& canvas = *screen.texsPaint.front();
    const float shown = screen.pngsAlfa.front().scaleTex * static_cast<float>(canvas.Height());
    EXPECT_LT(shown, areaSize.y - PelluviaController::padding) << "a margin inside the area";
    const engine::Object* rim = area->FindChild("sheetRim");
    ASSERT_NE(rim, nullptr);
    const auto* face = rim->GetComponentInChildren<engine::SlicedSprite>();
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->Size().y, shown);
    EXPECT_LE(face->Size().y, areaSize.y + 0.5f);
    EXPECT_NEAR(rim->Position().y, quad->Position().y, 0.5f);
    EXPECT_GT(rim->Position().z, quad->Position().z) << "behind the canvas";
}

// Two pictures, each with its title and voice-over: every picture shown names itself in the title
// bubble and loads its own voice-over, so a child who cannot read hears what the second is.
TEST_F(ColouringScreenTest, EachPictureShowsItsTitleAndLoadsItsVoiceOver)
{
    auto* model = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->images.size(), 1u);
    model->voiceoverAudioPath.clear();
    model->images[0].voiceoverAudioPath = "/lessons/audios/150/first.ogg";
    ColorableImage second = model->images[0];
    second.imageId = 1502;
    second.title = u"The dove";
    second.text.clear();
    second.voiceoverAudioPath = "/lessons/audios/150/second.ogg";
    model->images.push_back(second);
    TaskColorizeImageScript& screen = Open();
    Run(1.0);
    ASSERT_TRUE(screen.PicturesReady());
    EXPECT_EQ(screen.PictureVoiceOverPath(), "/lessons/audios/150/first.ogg")
        << "without a voice-over of the task the first picture's is loaded at the start";
    const BubbleUI_Script* bubble = screen.TitleBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTitleText(), u"The ark and the rainbow");
    EXPECT_EQ(bubble->SubTitleText(), u"God set his rainbow in the clouds.");
    ASSERT_TRUE(screen.NextSlide());
    Run(0.5);
    EXPECT_EQ(bubble->GetTitleText(), u"The dove");
    EXPECT_EQ(bubble->SubTitleText(), u"");
    EXPECT_EQ(screen.PictureVoiceOverPath(), "/lessons/audios/150/second.ogg");
    ASSERT_TRUE(screen.PrevSlide());
    EXPECT_EQ(screen.PictureVoiceOverPath(), "/lessons/audios/150/first.ogg");
    EXPECT_EQ(screen.TitleTextRaster(0), u"The ark and the rainbow[God set his rainbow in the clouds.]");
}

// The old navigation asks whether the picture is done with the done bar: 0.1 s after a release
// on the picture (once however many releases), shown without a delay of its own; its done answer
// reports every answer given, its arrival puts the done panel away, and a pause slides it out.
TEST_F(ColouringScreenTest, OnTheOldNavigationAReleaseOnThePictureAsksTheDoneBar)
{
    TaskColorizeImageScript::isDoneBar = true;
    std::vector<float> shows;
    int hides = 0;
    std::vector<float> panelHides;
    TaskScreenEvents::doneBarShowRequested.Subscribe(*scene, [&](float delay) { shows.push_back(delay); });
    TaskScreenEvents::doneBarHideRequested.Subscribe(*scene, [&] { ++hides; });
    TaskScreenEvents::donePanelHideRequested.Subscribe(*scene, [&](float seconds, bool)
                                                       { panelHides.push_back(seconds); });
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    const engine::Vec3 picture = screen.goPics.front()->Position();
    TapAt(picture);
    TapAt(picture);
    EXPECT_TRUE(shows.empty()) << "not before 0.1 s";
    Run(0.2);
    EXPECT_EQ(shows, std::vector<float>{0.0f});
    EXPECT_NE(screen.currStatus, TaskResult::Status::Opened);

    panelHides.clear();
    TaskScreenEvents::doneBarShown.Raise();
    EXPECT_EQ(panelHides, std::vector<float>{0.5f});
    TaskScreenEvents::doneBarAnswered.Raise(false);
    EXPECT_FALSE(task->isAllCorrect) << "not done yet: nothing more";
    TaskScreenEvents::doneBarAnswered.Raise(true);
    EXPECT_TRUE(task->isAllCorrect);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done) << "all answers given: the task is done";

    screen.SetPause(true);
    EXPECT_EQ(hides, 1);
    screen.SetPause(false);
    TaskColorizeImageScript::isDoneBar = false;
    Leave(screen);
}

TEST_F(ColouringScreenTest, AFillPaintsThePictureAndAnUndoTakesItBack)
{
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    ASSERT_TRUE(screen.Painter()->undo.Enabled());
    EXPECT_FALSE(screen.pngsAlfa.front().isWasPaint);
    EXPECT_EQ(screen.CheckPercentPixelsPainted(0), 15) << "a blank page shows the share of its line art";

    Fill(screen, 7, hull);
    EXPECT_TRUE(screen.pngsAlfa.front().isWasPaint);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
    EXPECT_TRUE(screen.ShowStarScoreOnExit());
    EXPECT_EQ(Pixel(screen, hull), (engine::Color32{255, 49, 25, 255})) << "uploaded at the next frame";

    screen.Panel()->undoPressed = true;
    screen.Painter()->DoUndo();
    AwaitCheck(screen);
    EXPECT_EQ(Pixel(screen, hull), (engine::Color32{255, 255, 255, 255}));
    EXPECT_FALSE(screen.pngsAlfa.front().isWasPaint) << "the undo runs the painted check again";
    EXPECT_EQ(screen.currStatus, TaskResult::Status::FullyViewed);
}

TEST_F(ColouringScreenTest, APaintedPictureIsSavedAndRestoredWithItsFlagAndPaints)
{
    TaskColorizeImageScript& first = Open();
    Fill(first, 7, hull);
    const std::string file = first.PictureFilePath(1501);
    EXPECT_NE(file.find("/images/ColoringSaveResults1501.png"), std::string::npos);
    Leave(first);
    EXPECT_TRUE(Storage::FileExists(file));
    auto* stored = dynamic_cast<TaskColorizeImageResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->paintColors.has_value());
    EXPECT_EQ(stored->paintColors->substr(0, 10), "#1970FFFF;");

    TaskColorizeImageScript& again = Open();
    ASSERT_TRUE(again.PicturesReady());
    EXPECT_EQ(Pixel(again, hull), (engine::Color32{255, 49, 25, 255}));
    EXPECT_TRUE(again.pngsAlfa.front().isWasPaint);
    ASSERT_NE(again.TexsPixelsA.front(), std::nullopt) << "the regions come from the unpainted picture";
    // The hull's region is still whole: the wand refills it with the page's own brown.
    again.selColorMagic = true;
    again.drawMode = static_cast<int>(ColorUtils::DrawMode::Wizard);
    Run(0.1);
    again.Painter()->DrawBegan(hull);
    again.Painter()->DrawEnd();
    AwaitCheck(again);
    EXPECT_EQ(Pixel(again, hull), (engine::Color32{165, 100, 50, 255}));
}

// The task is saved when it is done and again when it is left: the picture is written (on a
// thread of its own) only when its canvas changed since it was last written, its file is gone or
// its last write failed.
TEST_F(ColouringScreenTest, APictureIsWrittenAgainOnlyWhenItChangedItsFileIsGoneOrItsWriteFailed)
{
    TaskColorizeImageScript& screen = Open();
    Fill(screen, 7, hull);
    const std::string file = screen.PictureFilePath(1501);
    screen.SaveResult();
    AwaitWrites(screen);
    ASSERT_TRUE(Storage::FileExists(file));
    const std::vector<std::uint8_t> marker{1, 2, 3};
    ASSERT_TRUE(Storage::WriteBinaryBytes(file, marker));
    screen.SaveResult();
    AwaitWrites(screen);
    EXPECT_EQ(Storage::ReadBinaryBytes(file), marker) << "an unchanged picture is not encoded again";

    screen.Panel()->undoPressed = true;
    screen.Painter()->DoUndo();
    AwaitCheck(screen);
    screen.SaveResult();
    AwaitWrites(screen);
    const auto undone = engine::ImageCodec::Decode(Storage::ReadBinaryBytes(file).value_or(marker));
    ASSERT_NE(undone, nullptr) << "a changed picture is written";
    EXPECT_EQ(undone->GetPixel32(static_cast<int>(hull.x * static_cast<float>(undone->Width())),
                                 static_cast<int>(hull.y * static_cast<float>(undone->Height()))),
              (engine::Color32{255, 255, 255, 255}));

    Storage::DeleteFile(file);
    screen.SaveResult();
    AwaitWrites(screen);
    EXPECT_TRUE(Storage::FileExists(file)) << "a file gone is written again";

    // A folder in the file's place makes the write fail: the next save writes the picture again,
    // even over a file that has come back meanwhile.
    screen.Painter()->DrawBegan(hull);
    screen.Painter()->DrawEnd();
    AwaitCheck(screen);
    Storage::DeleteFile(file);
    const std::filesystem::path blocked = Storage::GetAbsolutePath(file);
    std::filesystem::create_directories(blocked);
    {
        engine::LogCapture quiet;
        screen.SaveResult();
        AwaitWrites(screen);
        EXPECT_FALSE(quiet.Problems().empty()) << "the write was tried and failed";
    }
    std::filesystem::remove(blocked);
    ASSERT_TRUE(Storage::WriteBinaryBytes(file, marker));
    screen.SaveResult();
    AwaitWrites(screen);
    EXPECT_NE(engine::ImageCodec::Decode(Storage::ReadBinaryBytes(file).value_or(marker)), nullptr)
        << "a failed write is tried again";
}

TEST_F(ColouringScreenTest, AnOlderWrappedPictureFileRestoresLikeAPlainOne)
{
    TaskColorizeImageScript& first = Open();
    Fill(first, 7, hull);
    const std::string file = first.PictureFilePath(1501);
    Leave(first);
    const auto png = Storage::ReadBinaryBytes(file);
    ASSERT_TRUE(png.has_value());
    const std::vector<std::uint8_t> wrapped = NrbfCodec::EncodeByteArray(*png);
    ASSERT_EQ(std::string(wrapped.begin() + 28, wrapped.begin() + 31), "PNG");
    ASSERT_TRUE(Storage::WriteBinaryBytes(file, wrapped));

    TaskColorizeImageScript& again = Open();
    ASSERT_TRUE(again.PicturesReady());
    EXPECT_EQ(Pixel(again, hull), (engine::Color32{255, 49, 25, 255}));
    EXPECT_TRUE(again.pngsAlfa.front().isWasPaint);
}

TEST_F(ColouringScreenTest, AResultLackingThePicturesDataStartsItAfresh)
{
    TaskColorizeImageScript& first = Open();
    Fill(first, 7, hull);
    Leave(first);
    auto* stored = dynamic_cast<TaskColorizeImageResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->colorizedImageData.size(), 1u);
    stored->colorizedImageData.clear();

    TaskColorizeImageScript& again = Open();
    ASSERT_TRUE(again.PicturesReady());
    EXPECT_EQ(Pixel(again, hull), (engine::Color32{255, 255, 255, 255})) << "the picture file is not used";
    EXPECT_FALSE(again.pngsAlfa.front().isWasPaint);
}

// 800 pixels, one eighth line art and the rest in one colour, as alpha, red, green, blue bytes.
TEST_F(ColouringScreenTest, TheCompletionCountsLineArtAndPaintedPixelsInEitherMode)
{
    struct Case
    {
        const char* what;
        bool newMaskMode;
        std::array<std::uint8_t, 4> lineArt, rest;
        int percent;
    };
    const std::vector<Case> cases{
        {"blank new-mask picture", true, {255, 0, 0, 0}, {255, 255, 255, 255}, 12},
        {"paint of 254 is still white", true, {255, 0, 0, 0}, {255, 254, 254, 254}, 12},
        {"fully painted", true, {255, 0, 0, 0}, {255, 253, 255, 255}, 100},
        {"alpha-key blank: alpha 254 is line art, even white",
         false,
         {254, 255, 255, 255},
         {253, 255, 255, 255},
         12},
        {"alpha-key: white paint of 254", false, {255, 9, 9, 9}, {0, 254, 255, 254}, 12},
        {"alpha-key fully painted", false, {254, 9, 9, 9}, {0, 255, 255, 253}, 100},
    };
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    auto* colouring = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(colouring, nullptr);
    for (const Case& c : cases)
    {
        colouring->newMaskMode = c.newMaskMode;
        std::vector<std::uint8_t>& pixels = screen.TexsPixels.front().Pixels;
        pixels.clear();
        for (int k = 0; k < 800; ++k)
            pixels.insert(pixels.end(), k % 8 == 0 ? c.lineArt.begin() : c.rest.begin(),
                          k % 8 == 0 ? c.lineArt.end() : c.rest.end());
        EXPECT_EQ(screen.CheckPercentPixelsPainted(0), c.percent) << c.what;
    }
    EXPECT_EQ(screen.CheckPercentPixelsPainted(1), 0) << "no such picture";
}

TEST_F(ColouringScreenTest, ColoursOfTheResultReadBackFromTheirText)
{
    const std::vector<engine::Color32> colors{{0, 0, 0, 0}, {165, 100, 50, 255}, {1, 2, 3, 4}};
    const std::string text = TaskColorizeImageScript::ColorsToString(colors);
    EXPECT_EQ(text, "AAAAAA==,pWQy/w==,AQIDBA==");
    EXPECT_EQ(TaskColorizeImageScript::ColorsFromString(text), colors);
    EXPECT_TRUE(TaskColorizeImageScript::ColorsFromString("").empty());
}

TEST_F(ColouringScreenTest, ASendAsksTheGateAndThePrivacyNoteOncePerProfileAndRewardsOnlyAnUploadedPicture)
{
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    engine::Object& listener = driver.world.CreateObject("Engagement");
    int gates = 0;
    std::vector<TaskColorizeImageScript::UploadDone> uploads;
    TaskColorizeImageScript::parentalGateRequested.Subscribe(listener,
                                                             [&](TaskColorizeImageScript&) { ++gates; });
    TaskColorizeImageScript::pictureUploadRequested.Subscribe(
        listener,
        [&](const std::vector<std::uint8_t>& png, const TaskColorizeImageScript::UploadDone& done)
        {
            EXPECT_FALSE(png.empty());
            uploads.push_back(done);
        });

    screen.OnSendPic();
    EXPECT_EQ(gates, 1);
    screen.OnParentalGatePassed();
    EXPECT_TRUE(uploads.empty()) << "nothing is sent before the privacy note is accepted";
    Run(0.1);
    ASSERT_TRUE(DialogM::isShown()) << "the privacy note comes on the next frame";
    DialogM::ButtonPressed(1);
    Run(0.1);
    EXPECT_TRUE(TaskColorizeImageScript::PictureSharingAllowed());
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(Storage::FileExists("/PrintScreen.png"));
    EXPECT_EQ(screen.TaskAdditionalScore(), 0) << "no reward before the upload succeeds";
    uploads[0](false);
    EXPECT_EQ(screen.TaskAdditionalScore(), 0) << "a failed upload earns nothing";
    screen.OnSendPic();
    ASSERT_EQ(uploads.size(), 2u) << "the gate passed once in this task: sent at once";
    uploads[1](true);
    EXPECT_EQ(screen.TaskAdditionalScore(), 50);

    // Another child's profile answers the note for itself.
    Storage::SetResultsUser("second-child");
    EXPECT_FALSE(TaskColorizeImageScript::PictureSharingAllowed());
    Storage::SetResultsUser("default");
    EXPECT_TRUE(TaskColorizeImageScript::PictureSharingAllowed());
}

// "Read" on the privacy note opens the privacy page, whose answer decides the send.
TEST_F(ColouringScreenTest, ReadingThePrivacyPageDecidesTheSend)
{
    for (const bool accept : {false, true})
    {
        PrivacyScene::ResetForTests();
        WebView::SetFactory([](engine::Object& object) -> WebView*
                            { return &object.AddComponent<::test::RecordingWebView>(); });
        TaskColorizeImageScript& screen = Open();
        ASSERT_TRUE(screen.PicturesReady());
        engine::Object& listener = driver.world.CreateObject("Engagement");
        int uploads = 0;
        TaskColorizeImageScript::pictureUploadRequested.Subscribe(
            listener,
            [&](const std::vector<std::uint8_t>&, const TaskColorizeImageScript::UploadDone&) { ++uploads; });
        screen.OnSendPic();
        screen.OnParentalGatePassed();
        Run(0.1);
        ASSERT_TRUE(DialogM::isShown());
        DialogM::ButtonPressed(0);
        Run(0.1);
        ASSERT_TRUE(PrivacyScene::IsInstance()) << "the privacy page opens";
        PrivacyScene* page = PrivacyScene::Instance();
        (accept ? page->DoneButton() : page->CancelButton())->Click();
        Run(0.1);
        EXPECT_EQ(TaskColorizeImageScript::PictureSharingAllowed(), accept) << "accept " << accept;
        EXPECT_EQ(uploads, accept ? 1 : 0) << "accept " << accept;
        driver.world.Destroy(listener);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
        WebView::ResetForTests();
        PrivacyScene::ResetForTests();
    }
}

TEST_F(ColouringScreenTest, AShareGoesThroughTheGateToTheShareSheetAndEarnsOnItsEnd)
{
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    engine::Object& listener = driver.world.CreateObject("Engagement");
    int dialogs = 0;
    TaskColorizeImageScript::sharingDialogRequested.Subscribe(
        listener,
        [&](TaskColorizeImageScript&, std::shared_ptr<engine::Texture> picture)
        {
            ++dialogs;
            EXPECT_NE(picture, nullptr);
        });
    screen.ShowShareDialogForPicture(false);
    Run(0.1);
    EXPECT_EQ(dialogs, 1);
    screen.OnSharePic();
    screen.OnParentalGatePassed();
    EXPECT_TRUE(Storage::FileExists("/PrintScreen.png"));
    EXPECT_EQ(screen.TaskAdditionalScore(), 0);
    screen.OnSharePicEnd();
    screen.OnSharePicEnd();
    EXPECT_EQ(screen.TaskAdditionalScore(), 100) << "every completed share earns again";
    const std::string text =
        TaskColorizeImageScript::ShareText(TaskColorizeImageScript::shareType::Email, u"Ark", u"Noah");
    EXPECT_EQ(text.find("<< Ark >>"), 0u);
    EXPECT_EQ(text.find(std::string(TaskColorizeImageScript::appDownloadLink)), std::string::npos)
        << "a contest picture carries no app link";
}

TEST_F(ColouringScreenTest, AShareSignedInToTheGamesServiceReportsThePainterThere)
{
    PlayGamesScript::ResetForTests();
    PlayGamesScript::state.signedIn = true;
    PlayGamesScript::state.achievementIds[AchievementsIds::Painter] = "games-painter";
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    screen.OnSharePic();
    screen.OnParentalGatePassed();
    EXPECT_EQ(PlayGamesScript::state.reported, std::vector<std::string>{"games-painter"});
    PlayGamesScript::ResetForTests();
}

// A picture with more colours than regions tells the developer with a box, and the child in the
// released app sees nothing of it.
TEST_F(ColouringScreenTest, APictureOverTheRegionLimitShowsTheBoxOnlyInDeveloperMode)
{
    TaskColorizeImageScript& screen = Open();
    std::vector<engine::Color32> pixels;
    for (int k = 1; k <= 50; ++k)
        pixels.push_back({static_cast<std::uint8_t>(k), 100, 100, 255});
    engine::Texture picture(50, 1);
    picture.SetPixels32(pixels);
    for (const bool developer : {false, true})
    {
        CoreSettings::developerMode = developer;
        const int before = MessageBox::ShownCount();
        std::vector<engine::Color32> palette;
        engine::LogCapture capture;
        const std::vector<std::uint8_t> mask = screen.GetColorMask(picture, palette, 0);
        EXPECT_EQ(capture.Containing("--------- create colorMask of texture(50*1)  took ").size(), 1u);
        EXPECT_EQ(mask.back(), 0) << "the fiftieth colour has no region";
        EXPECT_EQ(MessageBox::ShownCount(), before + (developer ? 1 : 0)) << "developer " << developer;
        if (developer)
        {
            EXPECT_EQ(MessageBox::LastShown().title, "TaskColorize");
        }
    }
    CoreSettings::developerMode = false;
}

// The lesson tool writes a task's region files only while its first picture has none, and then
// the files of every picture, which the screen reads back as its regions.
TEST_F(ColouringScreenTest, TheLessonToolWritesTheRegionFilesOnlyWhenTheFirstPictureLacksThem)
{
    auto* model = dynamic_cast<TaskColorizeImage*>(task);
    ASSERT_NE(model, nullptr);
    ColorableImage second = model->images[0];
    second.rasterImagePath = "/lessons/images/150/second.png";
    const auto raster = Storage::ReadBytes(model->images[0].rasterImagePath);
    ASSERT_TRUE(raster);
    ASSERT_TRUE(Storage::WriteBytes(second.rasterImagePath, *raster));
    model->images.push_back(second);
    const std::string first = ColorizeMapHelper::MapPath(model->images[0].rasterImagePath);
    const std::string other = ColorizeMapHelper::MapPath(second.rasterImagePath);
    Storage::DeleteFile(first);

    ColorizeMapHelper writer;
    writer.CreateColorMapsForTaskColorize(*lesson);
    ASSERT_TRUE(driver.StepUntil([&] { return Storage::FileExists(ColorizeMapHelper::PalettePath(other)); },
                                 frame, std::chrono::microseconds(200), std::chrono::seconds(10)));
    const auto written = Storage::ReadBytes(first);
    ASSERT_TRUE(written);
    EXPECT_EQ(Storage::ReadBytes(other), written);
    EXPECT_NE(std::count_if(written->begin(), written->end(), [](std::uint8_t b) { return b > 0; }), 0);

    Storage::DeleteFile(other);
    ColorizeMapHelper again;
    again.CreateColorMapsForTaskColorize(*lesson);
    Run(0.5);
    EXPECT_FALSE(Storage::FileExists(other)) << "the first picture has its map: nothing is built";
}

// The pick tool puts a new paint in before the selected one (the first, with the magic colour on),
// takes the colour under the held finger from the picture into it, and gives the brush back on
// the release.
TEST_F(ColouringScreenTest, ThePickToolTakesAColourOfThePictureIntoANewPaint)
{
    TaskColorizeImageScript& screen = Open();
    ASSERT_TRUE(screen.PicturesReady());
    Fill(screen, 7, hull);
    const engine::Color32 hullColour = Pixel(screen, hull);
    ASSERT_NE(hullColour, (engine::Color32{255, 255, 255, 255})) << "the hull is painted";
    DrawPanel& panel = *screen.Panel();
    panel.SelectPaint(-1);
    const std::size_t paintsBefore = panel.paintBtns.size();
    const std::vector<engine::Color> coloursBefore = panel.PaintColors();
    panel.ShowMenu(true);
    Run(0.5);
    engine::Object* pick = panel.GetObject().Find("Menu/tool_pick");
    ASSERT_NE(pick, nullptr);
    TapAt(pick->Position());
    ASSERT_TRUE(panel.pickToolSelected);
    EXPECT_EQ(panel.drawMode, DrawPanel::DrawMode::None) << "picking paints nothing";
    ASSERT_EQ(panel.paintBtns.size(), paintsBefore + 1);
    EXPECT_EQ(panel.selectedPaintNum, 0);
    EXPECT_FALSE(panel.isMagicColor);
    Run(0.3);

    const engine::Object* quad = screen.goPics.front().Get();
    const engine::Bounds box = quad->GetComponent<engine::Collider>()->Bounds();
    const engine::Vec3 at{box.center.x + (hull.x - 0.5f) * box.size.x,
                          box.center.y + (hull.y - 0.5f) * box.size.y, box.center.z};
    const engine::Vec3 screenAt = PelluviaController::mainCamera->WorldToScreenPoint(at);
    driver.world.GetInput().InjectMouseMove({screenAt.x, screenAt.y});
    driver.world.GetInput().InjectMouseButton(0, true);
    driver.Step(frame);
    driver.Step(frame);
    EXPECT_NEAR(panel.selectedColor.r, hullColour.r / 255.0f, 0.02f);
    EXPECT_NEAR(panel.selectedColor.g, hullColour.g / 255.0f, 0.02f);
    EXPECT_NEAR(panel.selectedColor.b, hullColour.b / 255.0f, 0.02f);
    driver.world.GetInput().InjectMouseButton(0, false);
    driver.Step(frame);
    Run(0.3);
    EXPECT_FALSE(panel.pickToolSelected);
    EXPECT_EQ(panel.drawMode, DrawPanel::DrawMode::Paint) << "the brush is back";
    const std::vector<engine::Color> colours = panel.PaintColors();
    ASSERT_EQ(colours.size(), coloursBefore.size() + 1);
    EXPECT_NEAR(colours[0].r, hullColour.r / 255.0f, 0.02f) << "the new paint holds the picked colour";
    EXPECT_EQ(colours[1], coloursBefore[0]) << "the old first paint moved one step on";
    EXPECT_EQ(Pixel(screen, hull), hullColour) << "picking left the picture as it was";
}

// A strip of paints longer than the panel shows an arrow plate at its right end, so a child
// sees that it can swipe for more; scrolled to its end, the plate goes.
TEST_F(ColouringScreenTest, AnArrowShowsWhileMorePaintsLieBeyondThePanel)
{
    TaskColorizeImageScript& screen = Open();
    DrawPanel& panel = *screen.Panel();
    engine::Object* more = panel.GetObject().Find("Mask/morePaints");
    ASSERT_NE(more, nullptr);
    engine::Object* strip = panel.GetObject().Find("Paints");
    ASSERT_NE(strip, nullptr);
    const float W = PelluviaController::ScreenWidth;
    const float end = strip->LocalPosition().x + panel.PaintColors().size() * 80.0f + 80.0f;
    ASSERT_GT(end, W) << "the sample's fourteen paints do not fit";
    EXPECT_TRUE(panel.MorePaintsBeyond());
    EXPECT_TRUE(more->ActiveSelf());
    EXPECT_NEAR(more->Position().x, W / 2.0f, 0.5f)
        << "its round end at the panel's right end, inside the screen";
    const engine::Vec3 at = strip->LocalPosition();
    strip->SetLocalPosition({at.x - (end - W), at.y, at.z});
    Run(0.2);
    EXPECT_FALSE(panel.MorePaintsBeyond());
    EXPECT_FALSE(more->ActiveSelf()) << "scrolled to its end";
}

// Taps on the arrow plate bring the paints beyond it into view, one view at a time, on a wide and
// on a tall screen: every paint shows whole at some tap, the strip stops at its end, where the
// plate goes, and no tap chooses a paint.
TEST_F(ColouringScreenTest, TapsOnTheArrowBringTheNextPaintsIntoView)
{
    for (const engine::Vec2 size : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(size.x);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot, static_cast<int>(size.x), static_cast<int>(size.y)))
            GTEST_SKIP() << shot.SkipReason();
        TaskColorizeImageScript& screen = Open();
        DrawPanel& panel = *screen.Panel();
        engine::Object* more = panel.GetObject().Find("Mask/morePaints");
        ASSERT_NE(more, nullptr);
        ASSERT_TRUE(panel.MorePaintsBeyond());
        const int selected = panel.selectedPaintNum;
        std::vector<bool> seen(panel.paintBtns.size(), false);
        const auto look = [&]
        {
            for (std::size_t k = 0; k < panel.paintBtns.size(); ++k)
                if (const engine::Object* paint = panel.paintBtns[k].Get();
                    paint && paint->ActiveInHierarchy())
                    seen[k] = true;
        };
        look();
        int taps = 0;
        for (; taps < 6 && more->ActiveSelf(); ++taps)
        {
            const engine::Vec3 at = more->Position();
            TapAt({at.x - DrawPanel::morePlateWidth / 2.0f, at.y, at.z});
            Run(0.6);
            look();
        }
        EXPECT_GE(taps, 1);
        EXPECT_LT(taps, 6) << "the plate goes at the strip's end";
        EXPECT_FALSE(panel.MorePaintsBeyond());
        for (std::size_t k = 0; k < seen.size(); ++k)
            EXPECT_TRUE(seen[k]) << "paint " << k << " never came into view";
        EXPECT_EQ(panel.selectedPaintNum, selected) << "the plate chooses no paint";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// The open tool menu follows a finger that drags it down: let go a little way down it springs
// back open; dragged farther than 70 units it closes. Neither drag chooses the tool under it.
TEST_F(ColouringScreenTest, DraggingTheToolMenuDownFarEnoughClosesIt)
{
    TaskColorizeImageScript& screen = Open();
    DrawPanel& panel = *screen.Panel();
    for (const float drop : {40.0f, 120.0f})
    {
        SCOPED_TRACE(drop);
        panel.ShowMenu(true);
        Run(0.5);
        ASSERT_TRUE(panel.MenuShown());
        engine::Object* menu = panel.GetObject().Find("Menu");
        const engine::Object* pencil = panel.GetObject().Find("Menu/tool_pencil");
        ASSERT_NE(pencil, nullptr);
        const engine::Vec3 from = pencil->Position();
        const engine::Camera& camera = *PelluviaController::mainCamera;
        auto& input = driver.world.GetInput();
        const engine::Vec3 start = camera.WorldToScreenPoint(from);
        input.InjectMouseMove({start.x, start.y});
        input.InjectMouseButton(0, true);
        driver.Step(frame);
        for (int k = 1; k <= 4; ++k)
        {
            const engine::Vec3 at =
                camera.WorldToScreenPoint(from - engine::Vec3{0.0f, drop * k / 4.0f, 0.0f});
            input.InjectMouseMove({at.x, at.y});
            driver.Step(frame);
        }
        input.InjectMouseButton(0, false);
        driver.Step(frame);
        Run(0.5);
        EXPECT_EQ(panel.MenuShown(), drop < 70.0f);
        if (drop < 70.0f)
        {
            EXPECT_FLOAT_EQ(menu->LocalPosition().y, 0.0f) << "back open";
        }
        EXPECT_EQ(panel.toolName, "tool_brush") << "the pencil under the finger is not chosen";
    }
}

} // namespace
} // namespace pelluvia::test
