/*
 * Builds the ordered part list of a form; both methods append one part and return the form, so
 * calls can be chained.
 */
#include "engine/net/HttpForm.h"

namespace engine
{

HttpForm& HttpForm::AddField(std::string name, std::string value)
{
    Part part;
    part.name = std::move(name);
    part.data = std::move(value);
    parts.push_back(std::move(part));
    return *this;
}

HttpForm& HttpForm::AddFile(std::string name, std::string fileName, std::string contentType,
                            std::span<const std::uint8_t> bytes)
{
    // The explicit size keeps zero bytes inside the data, which a plain C string conversion would
    // cut short.
    parts.push_back({.name = std::move(name),
                     .data = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     .fileName = std::move(fileName),
                     .contentType = std::move(contentType),
                     .isFile = true});
    return *this;
}

} // namespace engine
