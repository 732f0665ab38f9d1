#include "devtools/screencheck/MissingPieceWatch.h"

#include "engine/core/Ascii.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pelluvia
{

namespace
{

bool HasWord(const std::string& text, std::string_view word)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    {
        const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
        if (startsWord) return true;
    }
    return false;
}

} // namespace

MissingPieceWatch::MissingPieceWatch()
{
    listener = engine::Log::AddListener(
        [this](std::string_view message, engine::LogLevel level, std::string_view)
        {
            if (level == engine::LogLevel::Log || !IsMissingPiece(message)) return;
            const std::lock_guard lock(guard);
            if (std::find(seen.begin(), seen.end(), message) == seen.end()) seen.emplace_back(message);
        });
}

MissingPieceWatch::~MissingPieceWatch()
{
    engine::Log::RemoveListener(listener);
}

bool MissingPieceWatch::IsMissingPiece(std::string_view message)
{
    const std::string text = engine::Ascii::Lower(message);
    if (text.find("cannot be cloned") != std::string::npos ||
        text.find("could not be cloned") != std::string::npos)
        return true;
    static constexpr std::array pieces{"sprite", "picture", "texture", "image", "template", "atlas"};
    static constexpr std::array missing{"not found", "could not be found", "is missing",
                                        "could not be loaded"};
    const bool piece =
        std::any_of(pieces.begin(), pieces.end(), [&](const char* word) { return HasWord(text, word); });
    return piece && std::any_of(missing.begin(), missing.end(),
                                [&](const char* words) { return text.find(words) != std::string::npos; });
}

std::vector<std::string> MissingPieceWatch::Take()
{
    const std::lock_guard lock(guard);
    std::vector<std::string> taken;
    taken.swap(seen);
    return taken;
}

} // namespace pelluvia
