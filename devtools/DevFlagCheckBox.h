#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class CheckBoxWithLabel;

// Labelled check boxes over the stored developer flags (integer preferences 1 or 0), shared by
// the developer settings screen and the developer panel, and the two handlers the boxes share.
// Sizes are scene units (PelluviaController::ScreenWidth, padding). Main thread only.
class DevFlagCheckBox final
{
public:
    DevFlagCheckBox() = delete;

    using Action = std::function<void(bool)>;

    // A box "<flag>CheckBox" labelled with the flag under actionsObj, ScreenWidth x 0.75 by
    // 4 padding units; lpos.y is lowered by 3 padding units plus half the box height and the
    // box placed there. A change stores the flag (OnToggleSomeCheckBox) and then runs `action`.
    // The box is then checked when the flag is set, which runs both as a tap would. Null
    // without a world.
    static CheckBoxWithLabel* AddSomeCheckBox(std::string_view flag, engine::Object* actionsObj,
                                              engine::Vec3& lpos, Action action = {});
    // The same layout for a box with its own name, label, shown state and handler (the
    // settings screen's boxes over Settings' own properties).
    static CheckBoxWithLabel* AddCheckBox(std::string name, std::string_view label,
                                          engine::Object* actionsObj, engine::Vec3& lpos, bool checked,
                                          Action action);

    // Stores the flag, logs "<flag> = True/False"; "Navi_dark_theme" refreshes the colour theme.
    static void OnToggleSomeCheckBox(bool isCheck, std::string_view flag);
    // Starts the automatic test when checked and none runs; stops it whenever unchecked.
    static void OnToggleAutoTestCheckBox(bool isCheck);
};

} // namespace pelluvia
