/*
 * Builds an alphabet letter and its pictures from JSON and hands out pictures that it still owns;
 * each picture points back to its letter.
 */
#include "storage/Letter.h"

#include <random>

namespace pelluvia::alphabets
{

Letter::Letter(Alphabet& owner) : alphabet(&owner)
{
}

Letter::Letter(Alphabet& owner, const engine::Json& element) : alphabet(&owner)
{
    letterId = static_cast<int>(engine::JsonUtil::GetDouble(element, "id"));
    letter = engine::JsonUtil::GetString(element, "letter");
    if (const engine::Json* list = engine::JsonUtil::GetArray(element, "images"))
        for (const auto& item : *list)
            images.push_back(std::make_unique<Image>(*this, item));
}

Image* Letter::RandomImage() const
{
    // Must come first: for an empty list size() - 1 would wrap around.
    if (images.empty()) return nullptr;
    // Seeded once, on the first call that gets here, and shared by all letters.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, images.size() - 1);
    return images[pick(random)].get();
}

Image* Letter::FirstImage() const
{
    return images.empty() ? nullptr : images.front().get();
}

} // namespace pelluvia::alphabets
