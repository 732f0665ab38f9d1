#pragma once

namespace engine
{
class Templates;
}

namespace pelluvia
{

// The lesson icon's object templates, built in code: "Prefabs/Common/LessonIcon" (plain) and
// "Prefabs/Common/LessonIconWithTitle" (the picture's title goes below it, made by the icon).
// Both are 200 x 230 scene units around the icon's centre: "Card" (the white card behind the
// picture), "fon" (an invisible 170 x 170 sprite giving the picture's size, with a box collider
// of its size) holding "Download" (the inactive download ring), "FrameNew" (the highlight frame), "Label"
// (the inactive series label strip at the top), "Status" (the status badge at the lower right, with a box
// collider; on the titled icon it stands clear above the title's box) and "NewBadge" (the inactive "new"
// ribbon at the upper left). Sprites come from Icon1Collection.
class LessonIconTemplates final
{
public:
    LessonIconTemplates() = delete;

    // Drawn side of the "Status" badge, scene units of the template: a third of the picture's
    // side; its tap area stays 68 across.
    static constexpr float statusBadgeSide = 56.0f;

    static void Register(engine::Templates& templates);
};

} // namespace pelluvia
