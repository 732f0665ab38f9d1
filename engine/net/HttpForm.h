#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine
{

// The fields of a multipart/form-data POST, sent in the order added. The form copies
// every value, so the caller's buffers may go away once a field is added.
class HttpForm final
{
public:
    struct Part
    {
        std::string name;
        std::string data;        // UTF-8 text or raw bytes
        std::string fileName;    // empty for a text field
        std::string contentType; // empty for a text field
        bool isFile = false;
    };

    HttpForm& AddField(std::string name, std::string value);
    // A binary field sent as a file upload, e.g. ("picture", "shot.png", "image/png", bytes).
    HttpForm& AddFile(std::string name, std::string fileName, std::string contentType,
                      std::span<const std::uint8_t> bytes);

    const std::vector<Part>& Parts() const { return parts; }

private:
    std::vector<Part> parts;
};

} // namespace engine
