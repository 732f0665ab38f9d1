#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine
{

// Appends text to a file, for log files. Text is buffered in the process until Flush, which
// hands it to the operating system (it then survives a crash of the app, not a power cut).
// Open logs a warning on failure; Write and Flush never log, so a log listener may use them,
// and report failure by returning false. The destructor flushes and closes.
class AppendFileWriter final
{
public:
    AppendFileWriter() = default;
    ~AppendFileWriter();
    AppendFileWriter(const AppendFileWriter&) = delete;
    AppendFileWriter& operator=(const AppendFileWriter&) = delete;

    // Creates parent folders; keeps existing content. An open file is closed first.
    bool Open(const std::filesystem::path& file);
    bool Write(std::string_view text);
    bool Flush();
    void Close();
    bool IsOpen() const { return stream != nullptr; }

private:
    std::FILE* stream = nullptr;
};

} // namespace engine
