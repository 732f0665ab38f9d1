/*
 * Writes undecodable PNG and JPEG files of several sizes, reads them back as bytes and checks
 * through a log capture that both ways of decoding fail with a warning that names the source they
 * were given.
 */
#include "engine/render/ImageCodec.h"

#include "tests/support/HostileInputs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using engine::ImageCodec;
using engine::LogLevel;
using test::ImageFormat;

// A picture that fails to decode says which file it was, whatever its size or format.
TEST(ImageDecodeWarningTest, AFailedDecodeNamesItsSource)
{
    engine::ScopedTempFolder folder{"pelluvia-undecodable"};
    const struct
    {
        ImageFormat format;
        std::size_t bytes;
    } cases[] = {
        {ImageFormat::Png, 10},  {ImageFormat::Png, 52},  {ImageFormat::Png, 4096},
        {ImageFormat::Jpeg, 10}, {ImageFormat::Jpeg, 52}, {ImageFormat::Jpeg, 4096},
    };
    for (const auto& c : cases)
    {
        const auto file = test::WriteUndecodableImage(folder.Path(), c.format, c.bytes);
        SCOPED_TRACE(file.filename().string());
        const auto bytes = engine::FileSystem::ReadBytes(file);
        ASSERT_TRUE(bytes);
        // The source differs from the path on disk, so the name in the warning can only come from
        // the argument.
        const std::string source = "/lessons/images/" + file.filename().string();

        engine::LogCapture log;
        EXPECT_EQ(ImageCodec::Decode(*bytes, source), nullptr);
        engine::Texture keep(5, 5);
        EXPECT_FALSE(ImageCodec::DecodeInto(*bytes, keep, source));
        EXPECT_EQ(keep.Width(), 5);
        // One warning from Decode and one from DecodeInto. The total of two problems on the next
        // line rules out further, unnamed messages about the same failure.
        EXPECT_EQ(log.Count(LogLevel::Warning, source), 2);
        EXPECT_EQ(log.Problems().size(), 2u);

        // Without a source the warning stays, only unnamed.
        log.Clear();
        EXPECT_EQ(ImageCodec::Decode(*bytes), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, "decode failed"), 1);
    }
}

} // namespace
