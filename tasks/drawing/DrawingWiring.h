#pragma once

namespace engine
{
class Instance;
} // namespace engine

namespace pelluvia
{

// Registers the drawing screens with the task screens table and their templates with the
// current world's templates, so the colouring and dot-to-dot tasks open them.
class DrawingWiring final
{
public:
    DrawingWiring() = delete;
    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
