/*
 * Reads which animations a skeleton plays and, optionally, the crystal that goes with them. The
 * skeleton index decides whether the node is used, and the crystal's name decides the same for the
 * crystal.
 */
#include "content/tasks/animFrame.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

animFrame::animFrame(const engine::Json& node)
{
    // Returning here keeps skeleton_inx at -1 and anim_names empty.
    if (!TaskJson::Present(node, "skeleton_inx")) return;
    skeleton_inx = JsonUtil::GetInt(node, "skeleton_inx");
    skeleton_name = JsonUtil::GetString(node, "skeleton_name");
    if (TaskJson::Present(node, "crystal"))
    {
        oCrystal = cCrystal{};
        const engine::Json& crystal = TaskJson::At(node, "crystal");
        // A crystal without a name keeps its defaults, even when delays are written for it.
        if (TaskJson::Present(crystal, "name"))
        {
            oCrystal.name = JsonUtil::GetString(crystal, "name");
            if (TaskJson::Present(crystal, "after_frame"))
                oCrystal.after_frame = JsonUtil::GetBool(crystal, "after_frame");
            if (TaskJson::Present(crystal, "after_anim"))
                oCrystal.after_anim = JsonUtil::GetBool(crystal, "after_anim");
            oCrystal.appearance_delay = JsonUtil::GetFloat(crystal, "app_delay");
            oCrystal.disappearance_delay = JsonUtil::GetFloat(crystal, "dis_delay");
            oCrystal.blinking_delay = JsonUtil::GetFloat(crystal, "blinking_delay");
            oCrystal.blinking_time = JsonUtil::GetFloat(crystal, "blinking_time");
            if (TaskJson::Present(crystal, "do_pause"))
                oCrystal.do_pause = JsonUtil::GetBool(crystal, "do_pause");
        }
    }
    // Read whether or not there is a crystal, but not without a skeleton index.
    anim_names = TaskJson::Strings(node, "animation_names");
}

} // namespace pelluvia
