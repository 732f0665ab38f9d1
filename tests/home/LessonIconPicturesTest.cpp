/*
 * Tests what a lesson icon shows and holds: its size in the grid, the preloaded archive, its
 * picture, title, badges and texts, and how these go with a released picture and come back. Most
 * tests put a PNG in the data folder, make the icon and wait with Loaded, because the picture
 * arrives over later steps. RemoveTexture clears the icon's references at once, while the objects
 * themselves are gone only after another driver step, so tests that count children step first.
 */
#include "tests/home/IconWorld.h"

#include "app/ColorUtils.h"
#include "storage/Storage.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextLinkBase.h"
#include "ui/widgets/ButtonS.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/GpuResource.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace
{

using pelluvia::LessonIconController;

// ---- sizes and the preloaded archive ----

struct ScreenCase
{
    int width;
    int height;
    int columns;
    int resolution;
};

class LessonIconSizesTest : public test::IconWorld, public ::testing::WithParamInterface<ScreenCase>
{
};

TEST_P(LessonIconSizesTest, TheScreenGivesColumnsAndPictureResolution)
{
    const ScreenCase& c = GetParam();
    // Only the pixel size changes. The controller's 1280 x 720 units from SetUp stay, which is why
    // margin and icon size below use those numbers for every screen.
    driver->world.GetScreen().width = c.width;
    driver->world.GetScreen().height = c.height;
    EXPECT_EQ(LessonIconController::IconsColumnCount(), c.columns);
    EXPECT_EQ(LessonIconController::LessonIconOptimalResolution(), c.resolution);
    // 720 * 0.5 * 0.035 = 12.6 units.
    const float margin = 720.0f * 0.5f * 0.035f;
    EXPECT_FLOAT_EQ(LessonIconController::IconMargin(), margin);
    // A row of n icons has n + 1 margins, the outer edges included. Three columns give (1280 - 4 *
    // 12.6) / 3, about 409.9 units; two give (1280 - 3 * 12.6) / 2 = 621.1.
    EXPECT_FLOAT_EQ(LessonIconController::LessonIconSize(),
                    (1280.0f - margin * static_cast<float>(c.columns + 1)) / static_cast<float>(c.columns));
}

// 1536 x 2048 gets three columns although it is taller than wide, so orientation alone does not
// decide. 1080 x 1920 and 720 x 1280 share the column count but not the resolution.
INSTANTIATE_TEST_SUITE_P(Screens, LessonIconSizesTest,
                         ::testing::Values(ScreenCase{320, 480, 2, 256}, ScreenCase{1536, 2048, 3, 512},
                                           ScreenCase{1080, 1920, 2, 512}, ScreenCase{720, 1280, 2, 256},
                                           ScreenCase{1280, 720, 3, 512}));

struct ArchiveCase
{
    std::string name;
    std::vector<int> archives;
    int screenWidth;
    // The resolution expected to be picked, or -1 when there is no archive.
    int chosen;
};

class LessonIconArchiveTest : public test::IconWorld, public ::testing::WithParamInterface<ArchiveCase>
{
};

TEST_P(LessonIconArchiveTest, TheSmallestArchiveNotBelowTheOptimalResolutionElseTheLargest)
{
    const ArchiveCase& c = GetParam();
    // A resource root of the test's own replaces the application's, so that the archives listed in
    // the case are the only ones found.
    const std::filesystem::path resources = folder / "resources";
    std::filesystem::create_directories(resources / "Preloaded");
    // The content is just the word "zip": the choice goes by file name, and nothing in this test
    // may unpack the file.
    for (int res : c.archives)
        std::ofstream(resources / "Preloaded" /
                      ("lesson-icons-level" + std::to_string(pelluvia::Settings::Level()) + "-" +
                       std::to_string(res) + ".zip"))
            << "zip";
    driver->world.GetOrAddSystem<engine::Resources>().SetRoot(resources);
    driver->world.GetScreen().width = c.screenWidth;
    const int idx = LessonIconController::GetOptimalPreloadedIconIdx();
    const auto& resolutions = LessonIconController::ClassState().availableIconResolutions;
    // The result is an index into availableIconResolutions, negative when no archive exists, so it
    // is turned into a resolution before it is compared.
    EXPECT_EQ(idx < 0 ? -1 : resolutions[static_cast<std::size_t>(idx)], c.chosen);
    EXPECT_EQ(LessonIconController::GetPreloadedIconArchive().empty(), c.chosen < 0);
    // With no archive the logged resolution is 0, not -1.
    EXPECT_FALSE(log.Containing("preloaded res is " + std::to_string(std::max(c.chosen, 0))).empty());
}

// At width 720 an archive of 128 is too small, so 512 is taken, but 256 wins over 512 as soon as
// it is there. At 1280 both 64 and 128 are too small and the larger one is used.
INSTANTIATE_TEST_SUITE_P(Archives, LessonIconArchiveTest,
                         ::testing::Values(ArchiveCase{"Above", {128, 512}, 720, 512},
                                           ArchiveCase{"BelowOnly", {64, 128}, 1280, 128},
                                           ArchiveCase{"Exact", {256, 512}, 720, 256},
                                           ArchiveCase{"None", {}, 1280, -1}),
                         [](const auto& c) { return c.param.name; });

// The icon archives the app is built with, unpacked at start-up before any network.
class PreloadedIconsTest : public test::IconWorld, public ::testing::WithParamInterface<int>
{
};

TEST_P(PreloadedIconsTest, TheBuiltInArchiveOfTheScreensIconSizeIsUnpackedAndItsIconsDrawOffline)
{
    driver->world.GetScreen().width = GetParam();
    const int size = LessonIconController::LessonIconOptimalResolution();
    ASSERT_TRUE(pelluvia::Storage::UnpackPreloadedJsonAndIcons());
    EXPECT_TRUE(pelluvia::Settings::IconsDownloaded());
    // This lesson has to be in the built-in archives for both widths; another number would need
    // the same.
    auto lesson = Stub(101);
    EXPECT_TRUE(pelluvia::Storage::FileExists(LessonIconController::GetIconPathForLesson(*lesson, size)));
    for (int other : LessonIconController::ClassState().availableIconResolutions)
    {
        if (other != size)
        {
            EXPECT_FALSE(
                pelluvia::Storage::FileExists(LessonIconController::GetIconPathForLesson(*lesson, other)))
                << other << ": only the archive of the chosen size is unpacked";
        }
    }

    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(RunUntil([&] { return !icon.updating; }));
    EXPECT_NE(icon.IconTr(), nullptr) << "the preloaded picture is drawn";
    // No request reached the server, so the picture can only have come from the unpacked archive.
    EXPECT_EQ(server->Count(LessonIconController::GetIconPathForLesson(*lesson)), 0);
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, PreloadedIconsTest, ::testing::Values(720, 1280));

using LessonIconCreationTest = test::IconWorld;

TEST_F(LessonIconCreationTest, AnIconAtPositionZeroKeepsItsScaleElsewhereItTakesTheGridSize)
{
    // Called only to create the shared parent, which is null at the start of a test.
    if (!parent) MakeIcon(Stub(60));
    auto* atZero = LessonIconController::CreateInstance(*parent, Stub(61), 1, engine::Vec3(0.0f), true, false,
                                                        false, true, false);
    auto* placed = LessonIconController::CreateInstance(*parent, Stub(62), 2, {10.0f, 20.0f, -3.0f}, true,
                                                        false, false, true, false);
    EXPECT_FLOAT_EQ(atZero->GetObject().LocalScale().x, 1.0f);
    // The scale is the grid size over 200: an icon of 409.9 units would get about 2.05 in x and y.
    EXPECT_FLOAT_EQ(placed->GetObject().LocalScale().x, LessonIconController::LessonIconSize() / 200.0f);
    EXPECT_FLOAT_EQ(placed->GetObject().LocalScale().y, LessonIconController::LessonIconSize() / 200.0f);
    EXPECT_FLOAT_EQ(placed->GetObject().LocalScale().z, 1.0f)
        << "the parts' depths stay between the icon's -3 and the section bands at 1";
    EXPECT_EQ(placed->GetObject().Name(), "Icon_2");
    EXPECT_EQ(placed->GetObject().LocalPosition(), (engine::Vec3{10.0f, 20.0f, -3.0f}));
}

// ---- pictures ----

class LessonIconPicturesTest : public test::IconWorld
{
protected:
    // Call this before a MakeIcon that is not lazy, since such an icon starts loading at once. The
    // stream is a temporary, so the file is closed and complete when the statement ends.
    void PutOnDevice(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path file = DataFile(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Says only that no load is running any more. It is true after a failed load as well, so a
    // test that needs the picture has to check IconTr itself.
    bool Loaded(const LessonIconController& icon)
    {
        return RunUntil([&] { return !icon.updating; });
    }
    // The titled icon of lesson `id` named `name`, its picture on the device, once loaded;
    // nullptr when it does not load.
    LessonIconController* TitledIcon(int id, const std::u16string& name)
    {
        auto lesson = Stub(id);
        lesson->iconTitle = name;
        PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
        LessonIconController& icon = MakeIcon(lesson, false, false, true);
        return Loaded(icon) ? &icon : nullptr;
    }
    // Null when there is no quad or it has no renderer, which is the state after a release or a
    // failed load.
    static std::shared_ptr<engine::Material> Material(const LessonIconController& icon)
    {
        const engine::Object* quad = icon.IconTr();
        const auto* renderer = quad ? quad->GetComponent<engine::MeshRenderer>() : nullptr;
        return renderer ? renderer->material : nullptr;
    }
};

TEST_F(LessonIconPicturesTest, APictureOnTheDeviceIsShownWithoutAsking)
{
    auto lesson = Stub(63);
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    ASSERT_NE(icon.IconTr(), nullptr);
    EXPECT_EQ(icon.IconTr()->LocalPosition().z, 1.0f) << "behind the template's parts";
    EXPECT_EQ(server->Count(LessonIconController::GetIconPathForLesson(*lesson)), 0);
}

TEST_F(LessonIconPicturesTest, AMissingPictureComesFromTheServer)
{
    auto lesson = Stub(64);
    const std::string path = LessonIconController::GetIconPathForLesson(*lesson);
    // The literal pins the folder layout on the server. 512 is the optimal resolution at 1280 x
    // 720, and 64 is the lesson's number.
    EXPECT_EQ(path, "/lessons/icons/level1/raster/512/64.png");
    server->SetFile(path, test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    EXPECT_NE(icon.IconTr(), nullptr);
    EXPECT_EQ(server->Count(path), 1);
}

// An icon whose loads never produced a picture keeps its started load: neither another showing
// nor a release loads it again.
TEST_F(LessonIconPicturesTest, APictureThatFailedIsNotLoadedAgain)
{
    auto lesson = Stub(65);
    const std::string path = LessonIconController::GetIconPathForLesson(*lesson);
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    EXPECT_EQ(icon.IconTr(), nullptr);
    EXPECT_TRUE(icon.loadingStarted);
    // Taken after the failed load, however many requests that made; only the difference from here
    // on matters.
    const int asked = server->Count(path);

    // From now on a request would succeed, so a wrongly repeated load would show as a picture and
    // as a higher count.
    server->SetFile(path, test::Png8x8());
    icon.RemoveTexture();
    EXPECT_TRUE(icon.loadingStarted) << "there is no picture to release";
    icon.TryToRenderLessonIcon();
    EXPECT_FALSE(icon.updating);
    EXPECT_EQ(icon.IconTr(), nullptr);
    EXPECT_EQ(server->Count(path), asked);
}

// The quad (object, renderer, material) goes with the released picture, so that icons scrolled
// far past hold nothing of it; the next load makes it again.
TEST_F(LessonIconPicturesTest, ReleasingAPictureTakesItsQuadAndLetsItLoadAgain)
{
    auto lesson = Stub(66);
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    // Kept as a handle, not a plain pointer, so that it can still be asked whether the object
    // lives after its destruction.
    const engine::Handle<engine::Object> quad = icon.IconTr();
    ASSERT_TRUE(quad.IsAlive());
    icon.TryToRenderLessonIcon();
    EXPECT_FALSE(icon.updating) << "a started load is not started again";
    icon.RemoveTexture();
    EXPECT_FALSE(icon.loadingStarted);
    EXPECT_EQ(icon.IconTr(), nullptr);
    // The quad is let go at once but destroyed only in the course of a step.
    driver->Step();
    EXPECT_FALSE(quad.IsAlive()) << "the released quad is destroyed, not kept";
    // Possible because the release cleared loadingStarted; the same call above did nothing while
    // it was set.
    icon.TryToRenderLessonIcon();
    ASSERT_TRUE(Loaded(icon));
    ASSERT_NE(icon.IconTr(), nullptr);
    ASSERT_NE(Material(icon), nullptr);
    EXPECT_NE(Material(icon)->mainTexture, nullptr);
}

// A picture released far from the view takes its title (text, layouts and plate) and its quad
// with it; loaded again, the icon shows the same title in the same place on its plate, and the
// picture in one quad of the same shape and shader.
TEST_F(LessonIconPicturesTest, AReleasedPictureGivesBackItsTitleAndVerticesAndShowsThemAgain)
{
    auto lesson = Stub(72);
    lesson->iconTitle = u"Jonah and\nthe Great Fish";
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson, false, false, true);
    ASSERT_TRUE(Loaded(icon));
    // One snapshot of all that must survive the release. The defaulted comparison covers every
    // member, so a field added here is checked without further code.
    struct Shown
    {
        std::u16string title;
        engine::Vec3 at{0.0f};
        bool active = false;
        bool plate = false;
        std::vector<engine::Vec3> vertices;
        bool operator==(const Shown&) const = default;
    };
    // Reads the icon afresh on each call, because a reload creates new objects. Without a title or
    // quad the matching members keep their empty defaults.
    const auto shown = [&]
    {
        Shown now;
        if (pelluvia::IPelText* title = icon.LessonNameText())
        {
            now.title = title->Text();
            now.at = title->Object().LocalPosition();
            now.active = title->Object().ActiveInHierarchy();
            now.plate = title->Object().FindDeep("LessonNamePlate") != nullptr;
        }
        const auto* renderer = icon.IconTr() ? icon.IconTr()->GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer && renderer->mesh) now.vertices = renderer->mesh->vertices;
        return now;
    };
    const Shown before = shown();
    // The line break of the stored title is shown as a spaced en dash. These checks also keep the
    // later comparison from passing with two empty snapshots.
    ASSERT_EQ(before.title, u"Jonah and \u2013 the Great Fish");
    ASSERT_TRUE(before.active);
    ASSERT_TRUE(before.plate);
    ASSERT_FALSE(before.vertices.empty());
    ASSERT_NE(Material(icon), nullptr);
    const engine::ShaderKind shader = Material(icon)->shader;

    icon.RemoveTexture();
    EXPECT_EQ(icon.LessonNameText(), nullptr);
    EXPECT_TRUE(shown().vertices.empty());
    driver->Step();
    // Counts direct children by name, which tells a destroyed part (0) from a hidden one (1) and
    // later reveals a duplicate (2).
    const auto named = [&](std::string_view name)
    {
        int count = 0;
        for (const auto& child : icon.GetObject().Children())
            count += child->Name() == name ? 1 : 0;
        return count;
    };
    EXPECT_EQ(named("LessonName"), 0) << "the released title is gone, not hidden";
    EXPECT_EQ(named("IconPicture"), 0) << "the released quad is gone, not hidden";

    icon.TryToRenderLessonIcon();
    ASSERT_TRUE(Loaded(icon));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(named("LessonName"), 1);
    EXPECT_EQ(named("IconPicture"), 1);
    ASSERT_NE(Material(icon), nullptr);
    // The quad and material are new objects, so the shader has to be chosen again and come out the
    // same.
    EXPECT_EQ(Material(icon)->shader, shader);
    ASSERT_NE(Material(icon)->mainTexture, nullptr);
    EXPECT_FALSE(Material(icon)->mainTexture->IsDestroyed());
}

struct DrawnSizeCase
{
    // `stored` is the side of the square PNG in the data folder, and `kept` the side the loaded
    // texture must have.
    int screenWidth, screenHeight, stored;
    bool atDrawnSize;
    int kept;
};

class LessonIconDrawnSizeTest : public LessonIconPicturesTest,
                                public ::testing::WithParamInterface<DrawnSizeCase>
{
};

// Stands in for the uploaded copy, so that the texture can give up its own pixels without a real
// device.
struct FakeDeviceCopy final : engine::GpuResource
{
};

// A grid icon's picture is kept at the size the icon draws it (170 units at one or two pixels a
// unit), never larger than stored, and other icons' at the stored size; once the device holds it, its pixels
// go and are read again from its file as they were decoded.
TEST_P(LessonIconDrawnSizeTest, APictureIsKeptAtItsDrawnSizeAndReadAgainFromItsFile)
{
    const DrawnSizeCase& c = GetParam();
    driver->world.GetScreen().width = c.screenWidth;
    driver->world.GetScreen().height = c.screenHeight;
    engine::Texture stored(c.stored, c.stored);
    // Red carries the column and green the row, both wrapping at 256, so a shifted, flipped or
    // differently scaled picture does not compare equal.
    for (int y = 0; y < c.stored; ++y)
        for (int x = 0; x < c.stored; ++x)
            stored.SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    auto lesson = Stub(73);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(stored);
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), png);
    // Lazy, so the load has not begun and pictureAtDrawnSize can still be set; the template and
    // the load are then started by hand.
    LessonIconController& icon = MakeIcon(lesson, true);
    icon.pictureAtDrawnSize = c.atDrawnSize;
    icon.SetPrefab();
    icon.TryToRenderLessonIcon();
    ASSERT_TRUE(Loaded(icon));
    ASSERT_NE(Material(icon), nullptr);
    const std::shared_ptr<engine::Texture> picture = Material(icon)->mainTexture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.kept);
    EXPECT_EQ(picture->Height(), c.kept);
    // Copied while the texture still holds its pixels, as the reference for what is read back.
    const std::vector<engine::Color32> decoded = picture->GetPixels32();

    picture->SetGpu(std::make_unique<FakeDeviceCopy>());
    picture->TakePendingUpload();
    EXPECT_FALSE(picture->HoldsPixels());
    // The texture holds nothing now, so this call has to decode the file again. For a reduced
    // picture it must also repeat the scaling from the stored size to the kept one, with the same
    // result pixel for pixel.
    EXPECT_EQ(picture->GetPixels32(), decoded);
}

// 170 units at one pixel a unit are 170, and at 2560 x 1440 with two pixels a unit 340. A stored
// side of 128 is below 170 and is not enlarged, and an icon without the drawn-size flag keeps its
// 512.
INSTANTIATE_TEST_SUITE_P(Screens, LessonIconDrawnSizeTest,
                         ::testing::Values(DrawnSizeCase{1280, 720, 512, true, 170},
                                           DrawnSizeCase{2560, 1440, 512, true, 340},
                                           DrawnSizeCase{1280, 720, 128, true, 128},
                                           DrawnSizeCase{1280, 720, 512, false, 512}));

// The status and label texts go with a released picture too and come back as they were when the
// picture loads again, with what was set meanwhile: a new score, or no text for a new status.
struct ReleasedTextsCase
{
    std::string name;
    // Runs between the release and the next load, when the icon has no text objects to write to.
    std::function<void(LessonIconController&)> whileReleased;
    // The status text expected after the reload. Empty stands for no text at all: either no object
    // or one without characters.
    std::string status;
    // Lets GoogleTest print the case by name, since a std::function has no useful printed form.
    friend void PrintTo(const ReleasedTextsCase& c, std::ostream* os) { *os << c.name; }
};

class LessonIconReleasedTextsTest : public LessonIconPicturesTest,
                                    public ::testing::WithParamInterface<ReleasedTextsCase>
{
};

TEST_P(LessonIconReleasedTextsTest, TheTextsComeBackAsTheyWere)
{
    const ReleasedTextsCase& c = GetParam();
    auto lesson = Stub(73);
    lesson->mrCourse = "Genesis";
    // Stored before the icon is made, because the icon reads its score while it is being built.
    Score(73, 5, false);
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson, false, false, true);
    ASSERT_TRUE(Loaded(icon));
    struct Look
    {
        std::u16string text;
        engine::Vec3 at{0.0f};
        engine::Vec3 scale{0.0f};
        engine::Color color;
        engine::Vec2 box{0.0f};
        float size = 0.0f;
        bool shown = false;
        bool operator==(const Look&) const = default;
    };
    // A null text gives a default Look, so a lost text compares unequal instead of crashing the
    // test. The values are listed in the order of Look's members and have to be kept in step with
    // them.
    const auto look = [](pelluvia::IPelText* text)
    {
        if (!text) return Look{};
        return Look{text->Text(),
                    text->Object().LocalPosition(),
                    text->Object().LocalScale(),
                    text->Color(),
                    text->TextContainerSize(),
                    text->GetFontSize(),
                    text->Object().ActiveInHierarchy()};
    };
    // Looked up again on each call: the release destroys the text, so a pointer kept from before
    // would dangle.
    const auto labelText = [&]
    {
        engine::Object* text = icon.LabelObj() ? icon.LabelObj()->FindChild("Text") : nullptr;
        return text ? pelluvia::TextLinkBase::On(text) : nullptr;
    };
    // Not const, because only its text is exchanged for the expected one later. Position, scale,
    // colour, box and font size must then match the state before the release.
    Look status = look(icon.StatusText());
    const Look label = look(labelText());
    ASSERT_EQ(status.text, u"5");
    ASSERT_EQ(label.text, u"Genesis");
    ASSERT_TRUE(label.shown);

    icon.RemoveTexture();
    driver->Step();
    EXPECT_EQ(icon.StatusText(), nullptr);
    EXPECT_EQ(labelText(), nullptr);
    c.whileReleased(icon);
    icon.TryToRenderLessonIcon();
    ASSERT_TRUE(Loaded(icon));
    if (c.status.empty())
        EXPECT_TRUE(icon.StatusText() == nullptr || icon.StatusText()->Text().empty());
    else
    {
        status.text = engine::Utf::ToUtf16(c.status);
        EXPECT_EQ(look(icon.StatusText()), status);
    }
    EXPECT_EQ(look(labelText()), label);
    // Counts the text objects under the status badge, since a reload that added a second one
    // beside the first would still read correctly above.
    int statusTexts = 0;
    for (const auto& child : icon.StatusObj()->Children())
        statusTexts += child->Name() == "Text" ? 1 : 0;
    EXPECT_LE(statusTexts, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LessonIconReleasedTextsTest,
    ::testing::Values(ReleasedTextsCase{"Unchanged", [](LessonIconController&) {}, "5"},
                      ReleasedTextsCase{"NewScore", [](LessonIconController& icon) { icon.SetScore(7); },
                                        "7"},
                      ReleasedTextsCase{"NewStatus",
                                        [](LessonIconController& icon)
                                        { icon.SetStatus(LessonIconController::Status::NeedDownload); },
                                        ""}),
    [](const ::testing::TestParamInfo<ReleasedTextsCase>& caseInfo) { return caseInfo.param.name; });

// The template's parts show the same pictures on every icon: one sprite each, not one per icon.
// A released picture takes the template with it; loaded again, the icon makes it anew showing
// what it holds by then: a status and score set while it was released, its badge, its frame colour
// and its label, with one button of its own as before.
TEST_F(LessonIconPicturesTest, AReleasedIconMakesItsTemplateAgainShowingWhatItHoldsByThen)
{
    auto lesson = Stub(76);
    lesson->mrCourse = "C7";
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    ASSERT_TRUE(icon.HasPrefab());
    ASSERT_EQ(icon.GetStatus(), LessonIconController::Status::NeedDownload);
    // A colour set from outside, so that finding it again after the release proves the icon kept
    // it and did not fall back to the template's own.
    const engine::Color highlight{0.9f, 0.2f, 0.1f, 1.0f};
    icon.SetIconFrameColor(highlight);
    ASSERT_NE(icon.LabelObj(), nullptr);
    ASSERT_TRUE(icon.LabelObj()->ActiveSelf());
    // Counts the template instances under the icon: one while it is shown, none after a release,
    // and again one, not two, after the reload.
    const auto instances = [&]
    {
        int count = 0;
        for (const auto& child : icon.GetObject().Children())
            count += child->Name() == "prefIns" ? 1 : 0;
        return count;
    };

    icon.RemoveTexture();
    EXPECT_FALSE(icon.HasPrefab());
    EXPECT_EQ(icon.StatusObj(), nullptr);
    driver->Step();
    EXPECT_EQ(instances(), 0) << "the template is gone, not hidden";
    // Meanwhile the download ends with two stars, and the lesson is marked new.
    icon.SetStatus(LessonIconController::Status::Available);
    // Status, score and badge are set while there is no template to draw them on. The icon must
    // accept the calls, remember the values and apply them when SetPrefab builds the parts again.
    icon.SetScore(2);
    icon.SetNewBadge(true);

    icon.SetPrefab();
    icon.TryToRenderLessonIcon();
    ASSERT_TRUE(Loaded(icon));
    ASSERT_TRUE(icon.HasPrefab());
    EXPECT_EQ(instances(), 1);
    const auto* status = icon.StatusObj() ? icon.StatusObj()->GetComponent<engine::SlicedSprite>() : nullptr;
    ASSERT_NE(status, nullptr);
    // An available lesson with a score shows the star, where the icon had the download badge
    // before its release.
    EXPECT_EQ(status->SpriteName(), "icon-star-gray");
    ASSERT_NE(icon.StatusText(), nullptr);
    EXPECT_EQ(engine::Utf::ToUtf8(icon.StatusText()->Text()), "2");
    ASSERT_NE(icon.NewBadgeObj(), nullptr);
    EXPECT_TRUE(icon.NewBadgeObj()->ActiveSelf());
    EXPECT_EQ(icon.IconFrameColor(), highlight);
    ASSERT_NE(icon.LabelObj(), nullptr);
    EXPECT_TRUE(icon.LabelObj()->ActiveSelf());
    EXPECT_NE(icon.DownloadTrf(), nullptr);
    // The button sits on the icon's own object, not in the template, so building the template
    // again must neither add a second one nor move it.
    EXPECT_EQ(icon.GetObject().GetComponents<pelluvia::ButtonS>().size(), std::size_t{1});
    EXPECT_EQ(icon.ButtonObject(), &icon.GetObject());
}

TEST_F(LessonIconPicturesTest, IconsShareTheirPartsPictures)
{
    LessonIconController& first = MakeIcon(Stub(74), false, false, true);
    LessonIconController& second = MakeIcon(Stub(75), false, false, true);
    for (const char* part : {"Card", "FrameNew", "Label", "NewBadge"})
    {
        const auto* a = first.GetObject().FindDeep(part)->GetComponent<engine::SlicedSprite>();
        const auto* b = second.GetObject().FindDeep(part)->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(a->GetSprite(), nullptr) << part;
        // Compares the sprite objects themselves: two equal copies would fail.
        EXPECT_EQ(a->GetSprite(), b->GetSprite()) << part;
    }
}

// The star or download badge and the new badge stand inside the white card, with or without a
// title under it: a badge past the card's edge looked stuck on beside the card; the star or
// download badge keeps to the picture's corner.
TEST_F(LessonIconPicturesTest, TheBadgesStandInsideTheCard)
{
    for (const bool titled : {false, true})
    {
        SCOPED_TRACE(titled ? "titled" : "plain");
        LessonIconController& icon = MakeIcon(Stub(titled ? 77 : 76), false, false, titled);
        // Gives the lower left and upper right corner of a part from its centre and size. An
        // absent part yields a box of zero size, which the width checks below turn into a failure.
        // Local positions are compared directly, so the parts have to share a parent.
        const auto box = [&](const char* part)
        {
            const engine::Object* object = icon.GetObject().FindDeep(part);
            const auto* sprite = object ? object->GetComponent<engine::SlicedSprite>() : nullptr;
            const engine::Vec3 at = object ? object->LocalPosition() : engine::Vec3(0.0f);
            const engine::Vec2 half = sprite ? 0.5f * sprite->dimensions : engine::Vec2(0.0f);
            return std::pair{engine::Vec2{at.x, at.y} - half, engine::Vec2{at.x, at.y} + half};
        };
        const auto card = box("Card");
        ASSERT_GT(card.second.x, card.first.x);
        for (const char* part : {"Status", "NewBadge"})
        {
            SCOPED_TRACE(part);
            const auto badge = box(part);
            ASSERT_GT(badge.second.x, badge.first.x);
            EXPECT_GE(badge.first.x, card.first.x);
            EXPECT_LE(badge.second.x, card.second.x);
            EXPECT_GE(badge.first.y, card.first.y);
            EXPECT_LE(badge.second.y, card.second.y);
        }
        // Its tap area, a finger's size, stays inside the card too.
        const engine::Object* statusObject = icon.GetObject().FindDeep("Status");
        const auto* tap = statusObject ? statusObject->GetComponent<engine::BoxCollider>() : nullptr;
        ASSERT_NE(tap, nullptr);
        // The collider's centre is relative to the badge, so the badge's own position is added
        // first.
        const engine::Vec3 tapAt = statusObject->LocalPosition() + tap->center;
        EXPECT_GE(tapAt.x - 0.5f * tap->size.x, card.first.x);
        EXPECT_LE(tapAt.x + 0.5f * tap->size.x, card.second.x);
        EXPECT_GE(tapAt.y - 0.5f * tap->size.y, card.first.y);
        EXPECT_LE(tapAt.y + 0.5f * tap->size.y, card.second.y);
        // The star or download badge covers no more than a corner of the picture: at most a
        // third of its side, its centre in the picture's outer fifth.
        const auto picture = box("fon");
        const auto status = box("Status");
        const float side = picture.second.x - picture.first.x;
        // For a picture with a side of 150 units the badge may be 50.5 wide, where the half unit
        // allows for rounding, and its centre may lie at most 30 from the right edge.
        EXPECT_LE(status.second.x - status.first.x, side / 3.0f + 0.5f);
        EXPECT_GE(0.5f * (status.first.x + status.second.x), picture.second.x - 0.2f * side);
        // The badge belongs to the lower right corner. A titled icon may have it slightly higher,
        // within 0.22 of the side instead of 0.2.
        EXPECT_LE(0.5f * (status.first.y + status.second.y),
                  picture.first.y + (titled ? 0.22f : 0.2f) * side);
    }
}

TEST_F(LessonIconPicturesTest, ANotTranslatedLessonIsDrawnInGreyAndKeepsItsShader)
{
    // The second argument marks the lesson as not published, which is what selects the grey
    // drawing.
    auto lesson = Stub(67, false);
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    ASSERT_NE(Material(icon), nullptr);
    EXPECT_EQ(Material(icon)->shader, engine::ShaderKind::Greyscale);
    icon.SetStatus(LessonIconController::Status::Available);
    // Neither a new status nor a new texture may bring back the coloured shader: the choice
    // follows the lesson, not the latest call.
    icon.ApplyTexture(engine::Texture::Solid(4, 4, engine::Color{}), false);
    EXPECT_EQ(Material(icon)->shader, engine::ShaderKind::Greyscale);
}

TEST_F(LessonIconPicturesTest, ACataloguePicturePathStaysInsideTheDataFolder)
{
    auto lesson = Stub(68);
    lesson->isSynthetic = true;
    // A synthetic lesson names its picture path itself. This one climbs out of the folder with
    // "..", so it must be refused before any file is read.
    lesson->iconPath = "/../../outside.png";
    std::ofstream(folder / "outside.png", std::ios::binary) << "png";
    LessonIconController& icon = MakeIcon(lesson);
    ASSERT_TRUE(Loaded(icon));
    EXPECT_EQ(icon.IconTr(), nullptr);
    // A picture that was just not found would also leave the quad null, so the log entry is what
    // shows that the path was refused.
    EXPECT_TRUE(log.Mentions("Refusing a path outside the data folder"));
}

TEST_F(LessonIconPicturesTest, ALongTitleIsShortenedWithAnEllipsisAndNullShowsNothing)
{
    auto lesson = Stub(69);
    lesson->iconTitle =
        u"The very long story of the walls of a city that fell down after seven days of marching";
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    auto none = Stub(70);
    // The four letters "null", not a null pointer. They count as no title: the text object is
    // still made, but stays empty.
    none->iconTitle = u"null";
    PutOnDevice(LessonIconController::GetIconPathForLesson(*none), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson, false, false, true);
    LessonIconController& blank = MakeIcon(none, false, false, true);
    ASSERT_TRUE(Loaded(icon));
    ASSERT_TRUE(Loaded(blank));
    pelluvia::IPelText* title = icon.LessonNameText();
    ASSERT_NE(title, nullptr);
    const std::u16string shown = title->Text();
    ASSERT_FALSE(shown.empty());
    // The ellipsis is a single character, so the last one of the shown text is enough to prove the
    // cut.
    EXPECT_EQ(shown.back(), u'\u2026');
    EXPECT_LE(title->PreferredHeight(), LessonIconController::lessonNameMaxHeight);
    ASSERT_NE(blank.LessonNameText(), nullptr);
    EXPECT_TRUE(blank.LessonNameText()->Text().empty());
}

// A title whose long word takes a third line at the template's size comes down a little and
// reads whole; it was cut to "Типы без собственного экра…".
TEST_F(LessonIconPicturesTest, ATitleWithALongWordShrinksToTwoLinesBeforeItIsShortened)
{
    const std::u16string name = u"Типы без собственного экрана";
    LessonIconController* icon = TitledIcon(71, name);
    ASSERT_NE(icon, nullptr);
    pelluvia::IPelText* title = icon->LessonNameText();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), name) << "not shortened";
    EXPECT_LE(title->PreferredHeight(), LessonIconController::lessonNameMaxHeight);
    // The size may come down from lessonNameSize only as far as lessonNameMinSize. Together with
    // the unchanged text this shows that shrinking was tried first and was enough.
    EXPECT_GE(title->GetFontSize(), LessonIconController::lessonNameMinSize);
    EXPECT_LT(title->GetFontSize(), LessonIconController::lessonNameSize) << "it needed to come down";
}

// A title of two lines keeps a clear gap between the ink of its lines, in a script with marks
// above and below its letters too, where tight lines ran into each other: its lines spread over
// the name's box, the gap an eighth of the em or more; both lines stand whole.
TEST_F(LessonIconPicturesTest, ATwoLineTitleKeepsItsLinesApart)
{
    for (const std::u16string& name :
         {std::u16string(u"Noah and the very big boat of God"), std::u16string(u"علّم الكلمات "
                                                                               u"واحفظ الآيات")})
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(name));
        LessonIconController* icon = TitledIcon(72, name);
        ASSERT_NE(icon, nullptr);
        pelluvia::IPelText* title = icon->LessonNameText();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Text(), name) << "not shortened";
        auto* drawn = title->Object().GetComponent<engine::Text>();
        ASSERT_NE(drawn, nullptr);
        const engine::TextLayout& layout = drawn->Layout();
        // Asserted, not just expected: the two-element arrays below rely on there being these two
        // lines.
        ASSERT_EQ(layout.lines.size(), 2u);
        // Start values beyond any coordinate, so the first character of a line replaces both of
        // them.
        float low[2] = {1e9f, 1e9f};
        float high[2] = {-1e9f, -1e9f};
        for (const auto& character : layout.characters)
        {
            // Characters without height, such as spaces, leave no ink and would distort the
            // extremes.
            if (character.bounds.height <= 0.0f || character.line < 0 || character.line > 1) continue;
            const auto line = static_cast<std::size_t>(character.line);
            low[line] = std::min(low[line], character.bounds.y);
            high[line] = std::max(high[line], character.bounds.y + character.bounds.height);
        }
        // Bottom of the upper line minus top of the lower one, whichever of the two comes first in
        // the layout. With ink from 12 to 20 and from 0 to 9 the gap is 12 - 9 = 3; overlapping
        // lines give a negative number.
        const float gap = std::max(low[0], low[1]) - std::min(high[0], high[1]);
        // A little below an eighth (0.125) to leave room for rounding: at font size 20 the gap
        // must be at least 2.4.
        EXPECT_GE(gap, 0.12f * layout.fontSize) << "between the lines' ink";
        EXPECT_LE(title->PreferredHeight(), LessonIconController::lessonNameMaxHeight);
        // Both passes use lesson 72, so the icon is removed at once and does not stay beside the
        // next one. The pointers taken from it are invalid from here on.
        driver->world.DestroyImmediate(icon->GetObject());
    }
}

// The caption under a card stands on its pale plate: it must read there for a parent, at
// the 7:1 the small text of a card needs (a light warm grey read at about 3:1).
TEST_F(LessonIconPicturesTest, TheTitleReadsOnItsPlate)
{
    LessonIconController* icon = TitledIcon(72, u"Noah and the big boat");
    ASSERT_NE(icon, nullptr);
    pelluvia::IPelText* title = icon->LessonNameText();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->Object().FindDeep("LessonNamePlate"), nullptr);
    // The plate's colour is taken from the theme and not read from the plate object found above,
    // so whoever recolours the plate has to change this line too.
    const engine::Color plate = pelluvia::ColorUtils::Theme(PelluviaController::PelluviaColors::ShadeWhite);
    EXPECT_GE(pelluvia::ColorUtils::ContrastRatio(title->Color(), plate), 7.0f);
}

// The titled icon's title may take two full lines: its box must stay clear of the status badge
// (the download arrow of a lesson not yet downloaded), whatever the title.
class LessonIconTitleBoxTest : public LessonIconPicturesTest,
                               public ::testing::WithParamInterface<std::u16string>
{
};

TEST_P(LessonIconTitleBoxTest, TheTitleBoxAndTheBadgeDoNotOverlap)
{
    auto lesson = Stub(71);
    lesson->iconTitle = GetParam();
    PutOnDevice(LessonIconController::GetIconPathForLesson(*lesson), test::Png8x8());
    LessonIconController& icon = MakeIcon(lesson, false, false, true);
    ASSERT_TRUE(Loaded(icon));
    // In this state the badge shows the download arrow; the title box must leave room for it.
    ASSERT_EQ(icon.GetStatus(), LessonIconController::Status::NeedDownload);
    pelluvia::IPelText* title = icon.LessonNameText();
    engine::Object* badge = icon.StatusObj();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(badge, nullptr);
    const auto* badgeSprite = badge->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(badgeSprite, nullptr);

    // Both boxes in the icon's own space: the title is the icon's child, the badge the child of
    // the template instance at the icon's origin.
    const engine::Vec2 titleSize = title->TextContainerSize();
    const engine::Vec2 pivot = title->Pivot();
    const engine::Vec3 titleAt = title->Object().LocalPosition();
    // The position marks the pivot, not a corner: with pivot 0.5, a box 160 wide at x 0 begins at
    // -80.
    const float titleLeft = titleAt.x - pivot.x * titleSize.x;
    const float titleBottom = titleAt.y - pivot.y * titleSize.y;
    // The drawn badge and its tap area, enabled while the lesson downloads.
    const auto* tap = badge->GetComponent<engine::BoxCollider>();
    ASSERT_NE(tap, nullptr);
    // The badge is a grandchild of the icon, so its parent's offset is added to reach the space in
    // which the title's position is given.
    const engine::Vec3 badgeAt = badge->LocalPosition() + badge->Parent()->LocalPosition();
    for (const auto& [what, centre, badgeSize] :
         {std::tuple{"drawn", badgeAt, badgeSprite->dimensions},
          std::tuple{"tap area", badgeAt + tap->center, engine::Vec2{tap->size.x, tap->size.y}}})
    {
        SCOPED_TRACE(what);
        const float badgeLeft = centre.x - badgeSize.x / 2.0f;
        const float badgeBottom = centre.y - badgeSize.y / 2.0f;
        // Two boxes are clear of each other when they are apart on either axis. Edges that just
        // touch count as apart.
        const bool apartX = titleLeft + titleSize.x <= badgeLeft || badgeLeft + badgeSize.x <= titleLeft;
        const bool apartY =
            titleBottom + titleSize.y <= badgeBottom || badgeBottom + badgeSize.y <= titleBottom;
        EXPECT_TRUE(apartX || apartY) << "title box y " << titleBottom << ".." << titleBottom + titleSize.y
                                      << ", badge y " << badgeBottom << ".." << badgeBottom + badgeSize.y;
    }
    // Keeping the boxes apart is worth nothing if the text runs out of its own box.
    EXPECT_LE(title->PreferredHeight(), titleSize.y) << "the text stays inside its box";
}

// Covers titles that fit, one too long for two lines and one with its own line break, as each
// takes another way through the layout.
INSTANTIATE_TEST_SUITE_P(
    Titles, LessonIconTitleBoxTest,
    ::testing::Values(
        u"Jonah and the Great Fish", u"Noah and the Big Boat",
        u"The very long story of the walls of a city that fell down after seven days of marching",
        u"Creation\nDay one"));

struct ShortenCase
{
    std::string name;
    std::u16string title;
    // Height of a text: one line per `perLine` characters, 10 units a line; 0: never fits.
    int perLine;
    std::u16string shown;
};

class LessonIconTitleTest : public ::testing::TestWithParam<ShortenCase>
{
};

TEST_P(LessonIconTitleTest, TheShorteningIsBoundedAndKeepsOneCharacter)
{
    const ShortenCase& c = GetParam();
    int passes = 0;
    const auto height = [&](const std::u16string& text)
    {
        ++passes;
        // Far above the limit of 20 for any text, so the cutting has to stop for a reason other
        // than the text fitting.
        if (c.perLine == 0) return 1000.0f;
        // Rounds up to whole lines. "Abraham and Isaac" has 17 characters, so at 4 a line it takes
        // (17 + 3) / 4 = 5 lines, a height of 50. Cut to "Abraham" and the ellipsis it has 8
        // characters, two lines and exactly the permitted 20; one character more would need a
        // third line.
        return 10.0f * static_cast<float>((text.size() + static_cast<std::size_t>(c.perLine) - 1) /
                                          static_cast<std::size_t>(c.perLine));
    };
    EXPECT_EQ(LessonIconController::ShortenTitle(c.title, height, 20.0f), c.shown);
    // Each pass makes the text shorter, so even one that never fits is measured at most once per
    // character and once more.
    EXPECT_LE(passes, static_cast<int>(c.title.size()) + 1);
}

// The first pass already cuts two characters: a text that fits once its ellipsis is narrower
// than a letter still loses two; later passes cut the ellipsis and one letter.
TEST(LessonIconTitleCutTest, EachPassCutsTwoCharactersBeforeTheEllipsis)
{
    // Measures the letters and gives the ellipsis no width.
    const auto lettersOnly = [](const std::u16string& text)
    {
        return static_cast<float>(
            std::count_if(text.begin(), text.end(), [](char16_t c) { return c != u'\u2026'; }));
    };
    // Eight letters exceed 7. Dropping one would be enough by this measure, but the first pass
    // takes two, leaving six.
    EXPECT_EQ(LessonIconController::ShortenTitle(u"Abcdefgh", lettersOnly, 7.0f), u"Abcdef\u2026");
    // Eight letters become six in the first pass and five in the second, which replaces the old
    // ellipsis and takes one more letter.
    EXPECT_EQ(LessonIconController::ShortenTitle(u"Abcdefgh", lettersOnly, 5.0f), u"Abcde\u2026");
}

// A text that never fits ends as its first letter and an ellipsis, while a single letter stays as
// it is because there is nothing to cut. An empty title comes back empty, without an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Titles, LessonIconTitleTest,
    ::testing::Values(ShortenCase{"Fits", u"Ruth", 4, u"Ruth"},
                      ShortenCase{"CutToTwoLines", u"Abraham and Isaac", 4, u"Abraham\u2026"},
                      ShortenCase{"NeverFits", u"Wide", 0, u"W\u2026"},
                      ShortenCase{"OneCharacterNeverFits", u"W", 0, u"W"}, ShortenCase{"Empty", u"", 0, u""}),
    [](const auto& c) { return c.param.name; });

} // namespace
