#pragma once

#include "storage/Image.h"

#include "engine/io/JsonUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{
class Alphabet;
}

namespace pelluvia::alphabets
{

// One letter of an alphabet with its pictures. Owned by its alphabet; owns its pictures.
class Letter final
{
public:
    explicit Letter(Alphabet& owner);
    // Reads "id" (truncated toward zero), "letter" and, when "images" is an array, one picture
    // per element.
    Letter(Alphabet& owner, const engine::Json& element);
    Letter(const Letter&) = delete;
    Letter& operator=(const Letter&) = delete;

    // A picture chosen uniformly at random, or nullptr without pictures.
    Image* RandomImage() const;
    Image* FirstImage() const;

    Alphabet* alphabet;
    int letterId = 0;
    std::string letter;
    std::vector<std::unique_ptr<Image>> images;
};

} // namespace pelluvia::alphabets
