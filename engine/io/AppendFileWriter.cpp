/*
 * Wraps a C stdio stream in append mode, where a null stream means closed. Open, Close and the
 * destructor all go through Close, so at most one stream is held at a time.
 */
#include "engine/io/AppendFileWriter.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace engine
{

AppendFileWriter::~AppendFileWriter()
{
    Close();
}

bool AppendFileWriter::Open(const std::filesystem::path& file)
{
    Close();
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error)
    {
        Log::Warning("AppendFileWriter: cannot create folder for " + file.string() + ": " + error.message());
        return false;
    }
    // Mode a puts writes at the end of the file, b means binary, and e closes the descriptor on
    // exec so child processes do not inherit it.
    stream = std::fopen(file.c_str(), "abe");
    if (stream == nullptr)
    {
        Log::Warning("AppendFileWriter: cannot open " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool AppendFileWriter::Write(std::string_view text)
{
    if (stream == nullptr) return false;
    // A short count means failure, though part of the text may already be buffered. Empty text
    // succeeds.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool AppendFileWriter::Flush()
{
    return stream != nullptr && std::fflush(stream) == 0;
}

void AppendFileWriter::Close()
{
    if (stream != nullptr)
    {
        std::fclose(stream);
        // Resetting the pointer makes a repeated Close, such as the destructor's, do nothing.
        stream = nullptr;
    }
}

} // namespace engine
