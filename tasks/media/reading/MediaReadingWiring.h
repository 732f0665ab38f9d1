#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the reading task screens that show skeletal figures inline (the text reader) with
// the task screens table, so their tasks open them.
class MediaReadingWiring final
{
public:
    MediaReadingWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
