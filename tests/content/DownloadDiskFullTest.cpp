#include "DownloadLessonFixture.h"

#include "engine/io/FileSystem.h"
#include "engine/io/ZipWriter.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/mount.h>

namespace
{

using test::DownloadLessonFixture;
using test::LessonSpec;
using AssetType = pelluvia::Lesson::AssetType;

// The job's data folder sits on a 1 MiB tmpfs (root only; skipped where it cannot be
// mounted), so a lesson's images fill it while they are extracted.
class DownloadDiskFullTest : public DownloadLessonFixture
{
protected:
    void SetUp() override
    {
        const std::filesystem::path data = folder / "data";
        std::filesystem::create_directories(data);
        mounted = ::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=1m") == 0;
        DownloadLessonFixture::SetUp();
        if (!mounted) GTEST_SKIP() << "a small tmpfs cannot be mounted here";
    }

    void TearDown() override
    {
        // Every file of the data folder is closed once the jobs and the world are gone.
        DownloadLessonFixture::TearDown();
        pelluvia::Storage::SetFreeSpaceStandIn(std::nullopt);
        if (mounted) ::umount((folder / "data").c_str());
    }

    // Incompressible bytes, different for every seed.
    static std::vector<std::uint8_t> Noise(std::size_t size, std::uint32_t seed)
    {
        std::vector<std::uint8_t> bytes(size);
        std::uint32_t state = seed;
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
        return bytes;
    }

    bool mounted = false;
    // Raises of the job's low-disk signal, counted by a listener the world owns.
    int lowDiskRaised = 0;
};

// The size check has nothing to warn about, yet the disk fills while the files are written:
// the job fails for the space, tells so as a failed size check does, and leaves no final path
// holding part of a file.
TEST_F(DownloadDiskFullTest, ADiskThatFillsDuringExtractionFailsTheJobForSpace)
{
    LessonSpec spec;
    // The image archive holds 2 MiB of stored noise under the lesson's own image paths.
    std::map<std::string, std::vector<std::uint8_t>> entries;
    std::uint32_t seed = 1;
    for (const auto& name : spec.AllImages())
        entries[spec.Raster() + name] = Noise(400u << 10, seed++);
    for (const auto& name : spec.svgs)
        entries[spec.Vector() + name] = Noise(400u << 10, seed++);
    engine::ZipWriter writer;
    for (const auto& [path, bytes] : entries)
        ASSERT_TRUE(writer.AddFile(path.substr(1), bytes, false));
    const auto images = writer.Finish();
    ASSERT_TRUE(images.has_value());
    spec.declaredSizes[AssetType::imagesZip] = static_cast<std::int64_t>(images->size());
    const auto lesson = Publish(spec);
    server->SetFile(spec.ImagesZip(), *images);

    engine::Object& listener = driver->world.CreateObject("LowDiskListener");
    Controller::lowDiskSpace.Subscribe(listener, [this] { ++lowDiskRaised; });
    pelluvia::Storage::SetFreeSpaceStandIn(1ll << 40);
    Start(lesson);
    ASSERT_TRUE(RunToEnd(*lesson));

    EXPECT_EQ(results[lesson->number], std::vector<bool>{false});
    EXPECT_FALSE(lesson->IsAssetsDownloaded());
    auto event = FinishedEvent(lesson->number);
    EXPECT_EQ(event["status"], "failed");
    EXPECT_EQ(event["reason"], "not enough free space, lesson_" + std::to_string(lesson->number));
    EXPECT_EQ(event["lowDiskWarn"], "true");
    // Once, at the failure: the size check before it found plenty of space.
    EXPECT_EQ(lowDiskRaised, 1);
    ASSERT_TRUE(pelluvia::DialogM::isShown());
    EXPECT_EQ(pelluvia::DialogM::Shown().description, "LowDiskSpace\nCleanDiskAndTryAgain");
    for (const auto& [path, bytes] : entries)
    {
        SCOPED_TRACE(path);
        const auto file = DataFile(path);
        if (!std::filesystem::exists(file)) continue;
        EXPECT_TRUE(engine::FileSystem::ReadBytes(file) == bytes) << "half-written";
    }
    ExpectInvariantForAll();
}

} // namespace
