/*
 * Maps whole numbers to a fixed colour table, wrapping for words and clamping for drawn colours.
 */
#include "tasks/words/WordPalette.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

constexpr engine::Color colors[WordPalette::drawnCount] = {
    {0.95f, 0.45f, 0.35f, 1.0f}, {0.98f, 0.7f, 0.25f, 1.0f}, {0.55f, 0.8f, 0.35f, 1.0f},
    {0.3f, 0.75f, 0.8f, 1.0f},   {0.4f, 0.55f, 0.95f, 1.0f}, {0.7f, 0.5f, 0.9f, 1.0f},
    {0.95f, 0.5f, 0.75f, 1.0f},  {0.8f, 0.62f, 0.45f, 1.0f}};

} // namespace

engine::Color WordPalette::Word(int index)
{
    // The second remainder brings negatives into range: -1 gives -1, then 6, so index 6.
    return colors[((index % count) + count) % count];
}

engine::Color WordPalette::Drawn(int index)
{
    return colors[std::clamp(index, 0, drawnCount - 1)];
}

} // namespace pelluvia
