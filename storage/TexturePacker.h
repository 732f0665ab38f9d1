#pragma once

#include "storage/Atlas.h"

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <deque>
#include <memory>
#include <vector>

namespace pelluvia
{

enum class BestFitHeuristic
{
    Area = 0,
    MaxOneAxis = 1,
};

// The settings and last atlases of TexturePacker, with their values before any run.
struct TexturePackerState
{
    int Padding = 0;
    bool DebugMode = false;
    BestFitHeuristic FitHeuristic = BestFitHeuristic::Area;
    std::vector<Atlas> Atlasses;
    std::vector<std::shared_ptr<engine::Texture>> SourceTextures;
};

// A guillotine atlas packer: images go into square atlases of at most a given side, each
// atlas shrunk to the smallest halving of that side that still holds its images. An image
// larger than the side is scaled down to fit first, so every run ends. Main thread only.
class TexturePacker final
{
    static inline TexturePackerState state;

public:
    TexturePacker() = delete;

    using Images = std::vector<std::shared_ptr<engine::Texture>>;

    static inline int& Padding = state.Padding;
    static inline bool& DebugMode = state.DebugMode;
    static inline BestFitHeuristic& FitHeuristic = state.FitHeuristic;
    // The atlases of the last run.
    static inline std::vector<Atlas>& Atlasses = state.Atlasses;
    static inline Images& SourceTextures = state.SourceTextures;

    // Packs every image and draws the first atlas; `regions` gets its regions (0..1, in node
    // order). Null without images.
    static std::shared_ptr<engine::Texture> Process(const Images& images, int maxSide, int padding,
                                                    std::vector<engine::Rect>& regions, bool debugMode);
    // Places images into the atlas; returns those that did not fit.
    static Images LayoutAtlas(const Images& images, Atlas& atlas);
    static std::shared_ptr<engine::Texture> CreateAtlasImage(const Atlas& atlas,
                                                             std::vector<engine::Rect>& regions);
    static void HorizontalSplit(const Node& node, int width, int height, std::deque<Node>& freeList);
    static void VerticalSplit(const Node& node, int width, int height, std::deque<Node>& freeList);
    // The image that fills the node best, or null when none fits.
    static std::shared_ptr<engine::Texture> FindBestFitForNode(const Node& node, const Images& images);

    // The settings and atlases as before any run (tests).
    static void ResetForTests();
};

} // namespace pelluvia
