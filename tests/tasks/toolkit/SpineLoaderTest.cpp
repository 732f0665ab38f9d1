#include "tasks/toolkit/SpineLoader.h"

#include "app/PelluviaController.h"
#include "content/tasks/storyImage.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineTask.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A skeleton whose root bone stands at (5, 5), with the tap areas "almaz_star" (a crystal),
// "folder_1" (a text), "canvas" (200 x 100 around (10, 20) from the root), "area_x" (named by a
// story image) and "area_two" (two boxes); its event "bell" names a sound the store lacks.
constexpr const char* decorated = R"({
  "skeleton": {"width": 200, "height": 100},
  "bones": [{"name": "root", "x": 5, "y": 5}],
  "slots": [{"name": "almaz_star", "bone": "root", "attachment": "almaz_star"},
            {"name": "folder_1", "bone": "root", "attachment": "folder_1"},
            {"name": "canvas", "bone": "root", "attachment": "canvas"},
            {"name": "area_x", "bone": "root", "attachment": "area_x"},
            {"name": "area_two", "bone": "root", "attachment": "one"}],
  "skins": {"default": {
    "almaz_star": {"almaz_star": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]}},
    "folder_1": {"folder_1": {"type": "boundingbox", "vertexCount": 4,
                              "vertices": [-20, -5, 20, -5, 20, 5, -20, 5]}},
    "canvas": {"canvas": {"type": "boundingbox", "vertexCount": 4,
                          "vertices": [-90, -30, 110, -30, 110, 70, -90, 70]}},
    "area_x": {"area_x": {"type": "boundingbox", "vertexCount": 4, "vertices": [0, 0, 4, 0, 4, 4, 0, 4]}},
    "area_two": {"one": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 5, 0, 0, 5]},
                 "two": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 6, 0, 0, 6]}}}},
  "events": {"bell": {"audio": "sounds/bell.ogg"}},
  "animations": {"still": {}}
})";

class SpineLoaderTest : public FrameworkTest
{
protected:
    static SpineLoader::cSkeleton Record()
    {
        SpineLoader::cSkeleton record;
        record.names = {"decorated"};
        record.atlasTextures = {engine::Texture::Solid(16, 16, {1.0f, 1.0f, 1.0f, 1.0f})};
        record.AtlasMap = "decorated.png\nsize: 16,16\nfilter: Linear,Linear\n";
        record.jsonSpine = decorated;
        return record;
    }
};

// The build routine builds, fetches event sounds ahead (warning about a missing one),
// decorates the tap areas by slot name, fits the skeleton to its story image and calls back
// once, a few frames later.
TEST_F(SpineLoaderTest, TheBuildRoutineDecoratesTheTapAreasAndFitsTheImage)
{
    engine::Object& owner = driver.world.CreateObject("owner");
    auto& spineTask = owner.AddComponent<SpineTask>();
    storyImage image;
    image.bboxName = "area_x";
    spineTask.taskStoryImages = {image};
    auto& loader = owner.AddComponent<SpineLoader>();
    loader.spineTask = &spineTask;
    prSpine spine;
    spine.key = u"hero";
    spine.imageSize = {100.0f, 100.0f};
    engine::LogCapture logged;
    int calls = 0;
    std::vector<engine::Object*> objects;
    std::vector<SpineLoader::cSkeleton> records;
    loader.LoadAnimatedSkeletons({Record()},
                                 [&](std::vector<engine::Object*> o, std::vector<SpineLoader::cSkeleton> r)
                                 {
                                     ++calls;
                                     objects = std::move(o);
                                     records = std::move(r);
                                 },
                                 {spine});
    EXPECT_EQ(calls, 0) << "the decoration waits for the tap areas";
    Run(0.5);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(objects.size(), 1u);
    engine::Object* hero = objects.front();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Name(), "hero") << "the task record's key names it";
    EXPECT_NE(loader.sLog.find("CreateInstance time: "), std::string::npos);
    EXPECT_EQ(loader.GetAudioPathsFromEvents(0), (std::vector<std::string>{"sounds/bell.ogg"}));
    EXPECT_EQ(logged.Containing("exist in events but not exist by path").size(), 1u);
    EXPECT_EQ(SpineLoader::GetNameSlotsWithBoundBox(*hero),
              "almaz_star;folder_1;canvas;area_x;area_two;area_two;");

    const engine::Object* crystal = hero->FindChild("almaz_star")->FindChild("spine_almaz");
    ASSERT_NE(crystal, nullptr);
    ASSERT_NE(crystal->GetComponent<CrystalScrt>(), nullptr);
    EXPECT_FALSE(crystal->GetComponent<CrystalScrt>()->isVisible());
    // A child's finger picks the small crystal: its tap areas are a whole tap (40 px at a 720 px
    // height) wide and high, what it draws stays its own size.
    const auto* gem = crystal->GetComponent<PelSprite>();
    ASSERT_NE(gem, nullptr);
    const float tap = 40.0f / 720.0f * PelluviaController::ScreenHeight;
    ASSERT_NE(gem->Collider3d(), nullptr);
    EXPECT_GE(gem->Collider3d()->size.x, tap);
    EXPECT_GE(gem->Collider3d()->size.y, tap);
    ASSERT_NE(gem->Collider2d(), nullptr);
    EXPECT_GE(gem->Collider2d()->size.x, tap);
    EXPECT_GE(gem->Collider2d()->size.y, tap);
    EXPECT_LT(gem->Size().x, tap);
    EXPECT_NE(hero->FindChild("folder_1")->FindChild("oTextF"), nullptr);
    EXPECT_NE(hero->FindChild("area_x")->FindChild("point_btn"), nullptr);
    EXPECT_EQ(hero->FindChild("canvas")->FindChild("point_btn"), nullptr);
    int twos = 0;
    for (const auto& child : hero->Children())
        twos += child->Name() == "area_two";
    EXPECT_EQ(twos, 2) << "one area per bounding box";

    const SpineLoader::cSkeleton& record = records.front();
    EXPECT_NEAR(record.canvasSize.x, 200.0f, 1e-3f);
    EXPECT_NEAR(record.canvasSize.y, 100.0f, 1e-3f);
    EXPECT_NEAR(record.originCentre.x, 10.0f, 1e-3f);
    EXPECT_NEAR(record.originCentre.y, 20.0f, 1e-3f);
    // The canvas centre plus the root's place, halved by the fit min(100 / 100, 100 / 200).
    EXPECT_FLOAT_EQ(record.scale, 0.5f);
    EXPECT_NEAR(record.canvasCentre.x, 7.5f, 1e-3f);
    EXPECT_NEAR(record.canvasCentre.y, 12.5f, 1e-3f);
    EXPECT_EQ(hero->LocalScale(), engine::Vec3(0.5f, 0.5f, 1.0f));
    const auto* control = hero->GetComponent<SpineAnimControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_NEAR(control->canvasCentre.x, 7.5f, 1e-3f);
}

// A task record with a reference height keeps its scale.
TEST_F(SpineLoaderTest, AReferenceHeightKeepsTheScale)
{
    auto& loader = driver.world.CreateObject("owner").AddComponent<SpineLoader>();
    prSpine spine;
    spine.referenceHeight = 300;
    spine.imageSize = {100.0f, 100.0f};
    std::optional<SpineLoader::cSkeleton> built;
    loader.LoadAnimatedSkeletons(
        {Record()}, [&](auto, std::vector<SpineLoader::cSkeleton> r) { built = r.front(); }, {spine});
    Run(0.5);
    ASSERT_TRUE(built.has_value());
    EXPECT_FLOAT_EQ(built->scale, 1.0f);
    EXPECT_NEAR(built->canvasCentre.x, 15.0f, 1e-3f);
}

// A slot named both for a crystal and a text is a crystal slot only.
TEST_F(SpineLoaderTest, ACrystalSlotNamedAsAFolderGetsOnlyTheCrystal)
{
    auto& loader = driver.world.CreateObject("owner").AddComponent<SpineLoader>();
    SpineLoader::cSkeleton record = Record();
    for (std::size_t at = record.jsonSpine.find("almaz_star"); at != std::string::npos;
         at = record.jsonSpine.find("almaz_star", at))
        record.jsonSpine.replace(at, 10, "almaz_folder");
    engine::Object* built = nullptr;
    loader.LoadAnimatedSkeletons({record}, [&](std::vector<engine::Object*> o, auto) { built = o.front(); });
    Run(0.5);
    ASSERT_NE(built, nullptr);
    const engine::Object* slot = built->FindChild("almaz_folder");
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->FindChild("spine_almaz"), nullptr);
    EXPECT_EQ(slot->FindChild("oTextF"), nullptr);
}

// Pages whose shader cannot be had fall back to the packed material; without it the skeleton
// is not built.
TEST_F(SpineLoaderTest, PagesFallBackToThePackedMaterial)
{
    auto& loader = driver.world.CreateObject("owner").AddComponent<SpineLoader>();
    ASSERT_NE(loader.skeletonMat, nullptr) << "loaded from Materials/spineSkeleton";
    loader.skeletonShader = "NoSuchShader";
    engine::LogCapture logged;
    SpineLoader::cSkeleton record = Record();
    EXPECT_NE(loader.BuildOne(record), nullptr);
    EXPECT_TRUE(logged.Mentions("Materials/spineSkeleton"));
    loader.skeletonMat = nullptr;
    SpineLoader::cSkeleton again = Record();
    EXPECT_EQ(loader.BuildOne(again), nullptr);
    EXPECT_TRUE(logged.Mentions("skeletonMat is NULL, exit"));
}

} // namespace
} // namespace pelluvia::test
