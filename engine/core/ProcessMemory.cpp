#include "engine/core/ProcessMemory.h"

#include "engine/core/Log.h"

#include <malloc.h>

namespace engine
{

void ProcessMemory::ReturnLargeBlocksOnFree()
{
    // A fixed threshold also turns off the library's raising of it.
    if (mallopt(M_MMAP_THRESHOLD, largeBlockBytes) != 1)
        Log::Warning("ProcessMemory: the heap kept its own threshold for mapped blocks");
}

} // namespace engine
