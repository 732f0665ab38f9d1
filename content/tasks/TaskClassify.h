/*
 * Holds what the classify screen needs: the item groups, the grid they sit in, and the offsets and
 * styling around them. UpdateFromJson fills the public fields, and the initial values below are
 * what remains when a key is not read.
 */
#pragma once

#include "content/tasks/TaskWithResult.h"
#include "content/tasks/SpineAnimations.h"
#include "content/tasks/itemGroup.h"

#include "engine/core/Math.h"
#include "engine/render/Anchor.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "classify" tasks: items sorted into groups laid out in a grid.
class TaskClassify final : public TaskWithResult, public SpineAnimations
{
public:
    enum class View
    {
        Default = 0,
        Smileys = 1,
    };

    std::string ThumbnailAlias() const override { return "tn_classify"; }
    bool UpdateFromJson(const engine::Json& node) override;
    // Scrolling along either axis is enough.
    bool IsScrollMode() const { return isHScroll || isVScroll; }

    std::string layout;
    std::vector<itemGroup> itemGroups;
    // The document gave a "groups" array (possibly empty).
    bool hasItemGroups = false;
    // Derived from `layout`; both are 0 when no known layout code was read.
    int rows = 0;
    int cols = 0;
    View view = View::Default;
    bool isHScroll = false;
    bool isVScroll = false;
    bool inOrderMode = false;
    bool cropCellBgImage = false;
    engine::Anchor questionAlignment = engine::Anchor::MiddleCenter;
    engine::Vec2 questionOffset{0.0f};
    engine::Vec2 answerOffset{0.0f};
    engine::Anchor groupNameAlignment = engine::Anchor::MiddleCenter;
    float groupNameOffset = 0.0f;
    // Replaced only by a size of at least 1.
    int groupNameFontSize = 36;
    engine::Color groupNameFontColor{0.4f, 0.4f, 0.4f, 0.85f};

private:
    void ReadAdditionalData(const engine::Json& additional);
};

} // namespace pelluvia
