#pragma once

#include "content/tasks/TaskPart.h"
#include "content/tasks/objVisibility.h"
#include "content/tasks/prSpine.h"

#include "engine/core/Math.h"
#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

// One object of a story: a picture, a text, a skeleton, a clickable or hidden object.
// Sizes and positions are story units; colours are "#RRGGBBAA" texts.
class storyImage final : public TaskPart
{
public:
    storyImage() = default;
    storyImage(Task* owner, const engine::Json& node);

    std::string id;
    engine::Vec2 size{0.0f};
    engine::Vec3 position{0.0f};
    std::string imagePath;
    // Only when the skeleton has timestamps.
    std::optional<prSpine> storySpine;
    std::vector<objVisibility> objVisibilites;
    std::string bboxName;
    std::string animName;
    int bboxSpineId = -1;
    int animSpineId = -1;
    std::u16string textContent;
    std::string textColorHex = "#000000ff";
    std::string textPhCorrectHex = "#ffffff55";
    std::string textPhIncorrectHex = "#777777dd";
    std::string textPhHighlightHex = "#00000000";
    std::string textBubbleColorHex = "#ffffff00";
    bool textInput = false;
    std::string key;
    bool isClickable = false;
    bool isDraggable = false;
    // Maps: false for "insert_" objects.
    bool isVisible = true;
    // Run time (screens).
    bool isSelected = false;
    // ";"-separated commands, and their non-empty parts.
    std::string data;
    std::vector<std::string> dataArr;
};

} // namespace pelluvia
