#pragma once

#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class PelItemBase;

// Builds the thumbnail row of the current lesson scene's lesson: card 0 the first (lesson
// information) screen, one card per thumbnail task of the lesson navigation in order, and the
// result card last; each card carries its style's card component and a ThumbnailItem (returned
// in card order, itemId = card index). The cards of one task kind share one decoded built-in
// picture (ThumbnailPictures), which goes with the last of them. Main thread only.
class ThumbnailRow final
{
public:
    ThumbnailRow() = delete;

    // Card height itemHeightP and width itemWidthP (-1: the safe aspect x the height), both in
    // percent of the screen height; cards step by their width plus gapTumbNail along x from
    // the parent's origin, at y TumbNailAreaYpos, z -5. New-style cards when isNewStyle.
    static std::vector<PelItemBase*>
    CreateThumbnailsObjs(std::string_view itemBaseName, engine::Object* parentTrf, float itemHeightP,
                         float itemWidthP = -1.0f, float TumbNailAreaYpos = 0.0f, float gapTumbNail = 0.0f,
                         bool isAnswerItems = false, bool isNewStyle = false);
};

} // namespace pelluvia
