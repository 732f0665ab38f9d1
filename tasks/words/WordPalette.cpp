#include "tasks/words/WordPalette.h"

namespace pelluvia
{

engine::Color WordPalette::Word(int index)
{
    static constexpr engine::Color colors[count] = {{0.95f, 0.45f, 0.35f, 1.0f}, {0.98f, 0.7f, 0.25f, 1.0f},
                                                    {0.55f, 0.8f, 0.35f, 1.0f},  {0.3f, 0.75f, 0.8f, 1.0f},
                                                    {0.4f, 0.55f, 0.95f, 1.0f},  {0.7f, 0.5f, 0.9f, 1.0f},
                                                    {0.95f, 0.5f, 0.75f, 1.0f}};
    return colors[((index % count) + count) % count];
}

} // namespace pelluvia
