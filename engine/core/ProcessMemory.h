#pragma once

namespace engine
{

// How the process's heap hands memory back to the system.
class ProcessMemory final
{
public:
    // Blocks of 256 KiB and more (decoded pictures, their device copies in a software renderer)
    // are mapped on their own and unmapped when freed, so a screen that streams pictures in and
    // out keeps its resident size flat. Without it the C library raises that bound to the size
    // of the first large block freed, after which pictures come from the heap's arenas, whose
    // freed parts stay resident. Call once at start, before the first worker thread.
    static void ReturnLargeBlocksOnFree();

    static constexpr int largeBlockBytes = 256 * 1024;
};

} // namespace engine
