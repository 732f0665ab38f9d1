#pragma once

#include <filesystem>
#include <string>

namespace test
{

// Makes a short H.264 MP4 at `file` with Debian's ffmpeg: `seconds` at `fps` of a
// `width` x `height` picture whose upper half is red and lower half blue, with a sine tone
// unless `withSound` is false. False when ffmpeg is missing or fails.
bool MakeTestVideo(const std::filesystem::path& file, double seconds, int fps, int width, int height,
                   bool withSound = true);

} // namespace test
