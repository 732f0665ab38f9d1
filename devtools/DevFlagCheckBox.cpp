/*
 * Builds labelled check boxes in a column and turns their changes into stored flags, log lines and
 * side effects. AddSomeCheckBox wraps the caller's action in a handler and passes it to
 * AddCheckBox, which places the box and leaves the caller's lpos at its centre, so that repeated
 * calls stack boxes downwards.
 */
#include "devtools/DevFlagCheckBox.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "devtools/AutoTest.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScript.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/CheckBoxWithLabel.h"

#include "engine/core/Object.h"

namespace pelluvia
{

CheckBoxWithLabel* DevFlagCheckBox::AddSomeCheckBox(std::string_view flag, engine::Object* actionsObj,
                                                    engine::Vec3& lpos, Action action)
{
    // An owned copy, because the handler keeps the key after this call, when the view's text may
    // be gone.
    const std::string key(flag);
    return AddCheckBox(key + "CheckBox", key, actionsObj, lpos, Settings::HasFlag(key),
                       [key, extra = std::move(action)](bool isCheck)
                       {
                           // The flag is stored before the extra handler reads it.
                           OnToggleSomeCheckBox(isCheck, key);
                           if (extra) extra(isCheck);
                       });
}

CheckBoxWithLabel* DevFlagCheckBox::AddCheckBox(std::string name, std::string_view label,
                                                engine::Object* actionsObj, engine::Vec3& lpos, bool checked,
                                                Action action)
{
    const float p = PelluviaController::padding;
    CheckBoxWithLabel* box = CheckBoxWithLabel::CreateObj(
        std::move(name), actionsObj, {PelluviaController::ScreenWidth * 0.75f, 4.0f * p}, label);
    if (!box) return nullptr;
    // For a box 4p high this lowers lpos by 3p + 2p = 5p, so stacked boxes keep a gap of p.
    lpos.y -= 3.0f * p + box->Size().y / 2.0f;
    box->GetObject().SetLocalPosition(lpos);
    box->SubscribeToToggleCheck(
        [handler = std::move(action)](bool isCheck)
        {
            if (handler) handler(isCheck);
        });
    // Comes after the subscription, otherwise a box that starts checked would not run its handler.
    if (checked) box->Check();
    return box;
}

void DevFlagCheckBox::OnToggleSomeCheckBox(bool isCheck, std::string_view flag)
{
    Settings::SetFlag(flag, isCheck);
    Dbg::LogDebug(std::string(flag) + " = " + (isCheck ? "True" : "False"));
    if (flag == "Navi_dark_theme") ColorUtils::UpdateColorTheme();
}

void DevFlagCheckBox::OnToggleAutoTestCheckBox(bool isCheck)
{
    Dbg::LogDebug(std::string("OnToggleAutoTestCheckBox = ") + (isCheck ? "True" : "False"));
    // The instance test keeps a box that is checked while a test is already running from starting
    // another.
    if (!isCheck)
        AutoTest::SwitchAutoTest(false);
    else if (!AutoTest::IsInstance())
        AutoTest::SwitchAutoTest(true);
}

} // namespace pelluvia
