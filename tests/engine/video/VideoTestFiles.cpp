/*
 * Builds one ffmpeg command that draws the picture and the optional tone from generated inputs,
 * runs it, and reports success only if it exits with zero and the file exists.
 */
#include "tests/engine/video/VideoTestFiles.h"

#include <cstdlib>

namespace test
{

bool MakeTestVideo(const std::filesystem::path& file, double seconds, int fps, int width, int height,
                   bool withSound)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string length = std::to_string(seconds);
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i 'color=c=blue:s=" + size +
                          ":r=" + std::to_string(fps) + ",drawbox=x=0:y=0:w=" + std::to_string(width) +
                          ":h=" + std::to_string(height / 2) + ":color=red:t=fill'";
    if (withSound) command += " -f lavfi -i 'sine=frequency=440:sample_rate=48000'";
    // The generated inputs have no end of their own, so this time limit is what ends the file.
    command += " -t " + length + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p";
    if (withSound) command += " -c:a aac -b:a 64k";
    command += " -movflags +faststart '" + file.string() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file);
}

} // namespace test
