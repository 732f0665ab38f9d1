#pragma once

#include <cstdint>

namespace engine
{

// Layer masks for queries: bit i selects objects on layer i (0..31).
struct LayerMask final
{
    static constexpr std::uint32_t All = 0xFFFFFFFFu;

    // The mask of one layer; 0 for a layer outside 0..31.
    static constexpr std::uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

} // namespace engine
