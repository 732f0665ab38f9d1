#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the media and reading task screens with the task screens table, so their tasks
// open them.
class MediaWiring final
{
public:
    MediaWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
