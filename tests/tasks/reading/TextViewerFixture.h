#pragma once

#include "tasks/reading/InlineSkeleton.h"
#include "tasks/reading/TextViewer.h"
#include "tests/engine/font/TestFonts.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/TestScreen.h"

#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/font/FontLibrary.h"
#include "engine/render/TextSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia::test
{

// A skeletal figure that records what the viewer plays: "track:name:loop" per call, "clear" per
// ClearTracks.
class FakeSkeleton final : public InlineSkeleton
{
public:
    std::string DefaultAnimation() const override { return "default"; }
    void SetAnimation(int track, std::string_view name, bool loop, float) override
    {
        calls.push_back(std::to_string(track) + ":" + std::string(name) + (loop ? ":loop" : ":once"));
    }
    void ClearTracks() override { calls.push_back("clear"); }
    engine::Aabb MeshBounds() const override { return engine::Aabb::FromMinMax({-40, -30, 0}, {40, 30, 0}); }

    std::vector<std::string> calls;
};

// A world on the fake clock whose only font is the fixed-advance test font (a letter or space of
// size s is s / 2 wide, a line s high at line spacing 1), the app's main camera (one world unit
// per pixel, origin at the centre of 1280 x 720), the pointer facade and padding 10.
class TextViewerFixture : public ::testing::Test
{
protected:
    static constexpr double frame = 1.0 / 60.0;
    static constexpr float p = 10.0f;

    void SetUp() override
    {
        ::test::ResetAppState();
        auto library = std::make_unique<engine::FontLibrary>();
        const std::string mono = engine::test::TestFonts::MonoPath();
        ASSERT_NE(library->AddFont("Mono", {mono}), nullptr) << "no test font at " << mono;
        library->SetDefaultFont(library->GetFont("Mono"));
        driver.world.AddSystem<engine::TextSystem>(driver.world, std::move(library));
        camera = &::test::TestScreen::AddHeadlessCamera(driver.world, p);
        root = &driver.world.CreateObject("Root");
        root->AddComponent<InputS>();
        driver.Step(frame);
    }

    void TearDown() override { ::test::ResetAppState(); }

    TextViewer& Make(std::string_view text, std::uint32_t flags = TextViewer::DefaultBible,
                     engine::Vec2 view = {600.0f, 400.0f}, float width = 500.0f, float m = 1.0f,
                     const std::vector<engine::Object*>* items = nullptr, std::string_view data = {})
    {
        TextViewer* made = TextViewer::Create(root, {0.0f, 0.0f, 0.0f}, view, text, width, items,
                                              {0.0f, 0.0f}, flags, m, {0, 0, 0, 0}, {0, 0, 0, 0}, true, data);
        EXPECT_NE(made, nullptr);
        return *made;
    }

    // Viewers of one test lie at the same place: the earlier one would take the touches.
    void Drop(TextViewer& viewer) { driver.world.DestroyImmediate(viewer.GetObject()); }

    static IPelText& TextOf(const TextViewer::Paragraph& paragraph)
    {
        return *paragraph.obj->GetComponent<IPelText>();
    }

    // The world point of a word's first box centre.
    static engine::Vec2 WorldOf(const TextViewer::Paragraph& paragraph, int word)
    {
        const engine::Vec3 c = paragraph.words.at(static_cast<std::size_t>(word)).boundsList.at(0).center;
        const engine::Vec3 w = paragraph.obj->Parent()->TransformPoint(c);
        return {w.x, w.y};
    }

    static std::vector<bool> Selected(const TextViewer::Paragraph& paragraph, bool tmp = false)
    {
        std::vector<bool> out;
        for (const auto& word : paragraph.words)
            out.push_back(tmp ? word.tmpSel : word.selected);
        return out;
    }

    // Each call queues the pointer events and runs one frame, then the viewer's step.
    void Frame(TextViewer& viewer, double seconds = frame)
    {
        driver.Step(seconds);
        viewer.UpdateTextViewer();
    }
    void Press(TextViewer& viewer, engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove(Screen(world));
        driver.world.GetInput().InjectMouseButton(0, true);
        Frame(viewer);
    }
    void MoveTo(TextViewer& viewer, engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove(Screen(world));
        Frame(viewer);
    }
    void Release(TextViewer& viewer, engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove(Screen(world));
        driver.world.GetInput().InjectMouseButton(0, false);
        Frame(viewer);
    }
    void Hold(TextViewer& viewer, double seconds)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += frame)
            Frame(viewer);
    }

    static engine::Vec2 Screen(engine::Vec2 world) { return ::test::TestScreen::Pixel(world); }

    ::test::FrameDriver driver;
    engine::Camera* camera = nullptr;
    engine::Object* root = nullptr;
};

} // namespace pelluvia::test
