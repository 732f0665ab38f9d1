/*
 * Packs images into square atlases by repeatedly cutting free rectangles in two, then draws the
 * first atlas into a texture. Process scales oversized images down and calls LayoutAtlas until no
 * image is left; LayoutAtlas takes free nodes in turn, fills each with the best fitting image and
 * queues what remains of it. Settings and results live in one static state, so each run replaces
 * the atlases of the run before.
 */
#include "storage/TexturePacker.h"

#include "storage/TextureUtils.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Queues a free rectangle. One without area is dropped here, so the split methods may pass the
// negative sizes that arise when an image and its padding use up the node.
void AddFree(std::deque<Node>& freeList, float x, float y, float w, float h, SplitType type)
{
    if (w <= 0.0f || h <= 0.0f) return;
    Node node;
    node.Bounds = {x, y, w, h};
    node.SplitType = type;
    freeList.push_back(node);
}

} // namespace

std::shared_ptr<engine::Texture> TexturePacker::Process(const Images& images, int maxSide, int padding,
                                                        std::vector<engine::Rect>& regions, bool debugMode)
{
    Padding = padding;
    DebugMode = debugMode;
    Atlasses.clear();
    regions.clear();
    maxSide = std::max(maxSide, 1);
    Images remaining;
    for (const auto& image : images)
    {
        if (!image) continue;
        // An image larger than the side could never be placed.
        if (image->Width() > maxSide || image->Height() > maxSide)
        {
            // The smaller ratio keeps the proportions: with maxSide 1024, a 2048 x 512 image gets
            // factor 0.5 and becomes 1024 x 256.
            const float factor = std::min(static_cast<float>(maxSide) / image->Width(),
                                          static_cast<float>(maxSide) / image->Height());
            remaining.push_back(TextureUtils::ScaleTexture(
                *image, std::min<float>(maxSide, std::floor(image->Width() * factor)),
                std::min<float>(maxSide, std::floor(image->Height() * factor))));
        }
        else
            remaining.push_back(image);
    }
    while (!remaining.empty())
    {
        int side = maxSide;
        Atlas atlas{side, side, {}};
        Images left = LayoutAtlas(remaining, atlas);
        if (left.empty())
        {
            // Reached only when everything left fits at full size. A 100 x 100 image with maxSide
            // 1024 fits at 512, 256 and 128 but not at 64, so the side ends at 128.
            while (side > 1)
            {
                Atlas smaller{side / 2, side / 2, {}};
                if (!LayoutAtlas(remaining, smaller).empty()) break;
                side /= 2;
            }
            // The trial layouts went into separate atlases, so the chosen side is laid out once
            // more to fill the nodes that are kept.
            atlas = Atlas{side, side, {}};
            left = LayoutAtlas(remaining, atlas);
        }
        Atlasses.push_back(std::move(atlas));
        remaining = std::move(left);
    }
    if (Atlasses.empty()) return nullptr;
    return CreateAtlasImage(Atlasses.front(), regions);
}

TexturePacker::Images TexturePacker::LayoutAtlas(const Images& images, Atlas& atlas)
{
    atlas.Nodes.clear();
    // Works on a copy, because Process lays out the same list several times while it looks for the
    // smallest side.
    Images left = images;
    std::deque<Node> freeList;
    AddFree(freeList, 0.0f, 0.0f, static_cast<float>(atlas.width), static_cast<float>(atlas.height),
            SplitType::Horizontal);
    while (!freeList.empty() && !left.empty())
    {
        Node node = freeList.front();
        freeList.pop_front();
        if (auto best = FindBestFitForNode(node, left))
        {
            // The split must come before the bounds shrink to the image below, since it measures
            // the leftover space from the whole node.
            if (node.SplitType == SplitType::Horizontal)
                HorizontalSplit(node, best->Width(), best->Height(), freeList);
            else
                VerticalSplit(node, best->Width(), best->Height(), freeList);
            node.Texture = best;
            node.Bounds.width = static_cast<float>(best->Width());
            node.Bounds.height = static_cast<float>(best->Height());
            left.erase(std::find(left.begin(), left.end(), best));
        }
        // Nodes that no image fits are recorded too, without a texture, and so get a region of
        // their own in CreateAtlasImage.
        atlas.Nodes.push_back(node);
    }
    return left;
}

std::shared_ptr<engine::Texture> TexturePacker::CreateAtlasImage(const Atlas& atlas,
                                                                 std::vector<engine::Rect>& regions)
{
    auto texture = std::make_shared<engine::Texture>(atlas.width, atlas.height);
    if (DebugMode) texture->Fill(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    regions.clear();
    const auto w = static_cast<float>(atlas.width);
    const auto h = static_cast<float>(atlas.height);
    for (const Node& node : atlas.Nodes)
    {
        // Pixels become fractions of the atlas: a 64 x 32 node at (128, 0) in a 256 atlas gives
        // (0.5, 0, 0.25, 0.125).
        regions.push_back(
            {node.Bounds.x / w, node.Bounds.y / h, node.Bounds.width / w, node.Bounds.height / h});
        const engine::RectInt block{static_cast<int>(node.Bounds.x), static_cast<int>(node.Bounds.y),
                                    static_cast<int>(node.Bounds.width),
                                    static_cast<int>(node.Bounds.height)};
        const engine::RectInt inside = block.Intersect(texture->Bounds());
        if (inside.Empty()) continue;
        if (node.Texture)
            texture->SetPixels32(inside, node.Texture->GetPixels32({0, 0, inside.width, inside.height}));
        else
            texture->SetPixels32(
                inside, std::vector<engine::Color32>(static_cast<std::size_t>(inside.width) * inside.height,
                                                     engine::Color32{255, 0, 255, 255}));
    }
    texture->Apply();
    return texture;
}

// The lower piece keeps the node's full width and the right piece only the image's height. A 100 x
// 60 image in a 256 x 256 node at the origin with padding 2 leaves 154 x 60 at (102, 0) and 256 x
// 194 at (0, 62).
void TexturePacker::HorizontalSplit(const Node& node, int width, int height, std::deque<Node>& freeList)
{
    const engine::Rect& b = node.Bounds;
    AddFree(freeList, b.x + width + Padding, b.y, b.width - width - Padding, static_cast<float>(height),
            SplitType::Vertical);
    AddFree(freeList, b.x, b.y + height + Padding, b.width, b.height - height - Padding,
            SplitType::Horizontal);
}

// The opposite cut: the right piece keeps the full height. The same numbers leave 154 x 256 at
// (102, 0) and 100 x 194 at (0, 62).
void TexturePacker::VerticalSplit(const Node& node, int width, int height, std::deque<Node>& freeList)
{
    const engine::Rect& b = node.Bounds;
    AddFree(freeList, b.x + width + Padding, b.y, b.width - width - Padding, b.height, SplitType::Vertical);
    AddFree(freeList, b.x, b.y + height + Padding, static_cast<float>(width), b.height - height - Padding,
            SplitType::Horizontal);
}

std::shared_ptr<engine::Texture> TexturePacker::FindBestFitForNode(const Node& node, const Images& images)
{
    std::shared_ptr<engine::Texture> best;
    float bestScore = 0.0f;
    for (const auto& image : images)
    {
        const auto w = static_cast<float>(image->Width());
        const auto h = static_cast<float>(image->Height());
        if (w > node.Bounds.width || h > node.Bounds.height) continue;
        // In a 100 x 100 node, a 50 x 50 image scores 0.25 by area against 0.09 for a 90 x 10 one;
        // by the longest axis the second wins, 0.9 to 0.5.
        const float score = FitHeuristic == BestFitHeuristic::Area
                                ? (w * h) / (node.Bounds.width * node.Bounds.height)
                                : std::max(w / node.Bounds.width, h / node.Bounds.height);
        // Strictly greater, so the earlier image wins a tie.
        if (score > bestScore)
        {
            bestScore = score;
            best = image;
        }
    }
    return best;
}

void TexturePacker::ResetForTests()
{
    // Assigns into the existing object, so the public references to its fields stay valid.
    state = TexturePackerState{};
}

} // namespace pelluvia
