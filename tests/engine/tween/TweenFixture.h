#pragma once

#include "engine/core/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tweentest
{

// A tintable component that counts its writes, so a test can tell that nothing touched it.
class Tinted final : public engine::Component, public engine::Colored
{
public:
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& value) override
    {
        color = value;
        ++writes;
    }

    engine::Color color;
    int writes = 0;
};

// A world on the fake clock with a tween manager, an object to tween, a journal that
// callbacks write to, and the warnings logged meanwhile. Frames are 1/60 s; remember that a
// tween's first frame only shows its start.
class TweenFixture : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    TweenFixture()
    {
        engine::Log::SetEchoToStderr(false);
        listener = engine::Log::AddListener(
            [this](std::string_view message, engine::LogLevel level, std::string_view)
            {
                if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
            });
    }
    ~TweenFixture() override
    {
        engine::Log::RemoveListener(listener);
        engine::Log::SetEchoToStderr(true);
    }

    engine::TweenCallback Note(std::string event)
    {
        return [this, event] { journal.push_back(event); };
    }
    void Frames(int count) { driver.Steps(count); }

    test::FrameDriver driver;
    engine::TweenManager& tweens = driver.world.GetOrAddSystem<engine::TweenManager>();
    engine::Object& object = driver.world.CreateObject("target");
    std::vector<std::string> journal;
    std::vector<std::string> warnings;
    int listener = 0;
};

} // namespace tweentest
