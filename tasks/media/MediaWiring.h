#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the media and reading task screens with the task screens table, so their tasks
// open them, and shows the notice of a web page that could not be opened for as long as owner
// lives.
class MediaWiring final
{
public:
    MediaWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
