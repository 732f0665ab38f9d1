#include "engine/net/HttpSystem.h"

#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

TEST(HttpSystemTest, RequestCallbacksRunInTheFrameBeforeUpdate)
{
    const auto file = std::filesystem::temp_directory_path() / "pelluvia-http-system.txt";
    std::ofstream(file) << "hello";

    test::FrameDriver driver;
    struct Probe final : engine::Component
    {
        void Update() override { sawBodyInUpdate = completed; }
        bool completed = false;
        bool sawBodyInUpdate = false;
    };
    Probe& probe = driver.world.CreateObject("probe").AddComponent<Probe>();
    auto& http = driver.world.GetOrAddSystem<engine::HttpSystem>();
    engine::HttpRequest request = http.Client().Get(engine::FileUrlFromPath(file));
    std::string body;
    request.OnComplete(
        [&](engine::HttpRequest& done)
        {
            body = std::string(done.Text());
            probe.completed = true;
        });
    EXPECT_FALSE(request.IsDone()) << "nothing completes inside Get";

    driver.Step();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(body, "hello");
    EXPECT_TRUE(probe.sawBodyInUpdate);
    std::filesystem::remove(file);
}

} // namespace
