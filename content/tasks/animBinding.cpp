/*
 * Copies from JSON the link between two skeleton animations: the calling side and the called side
 * each get a skeleton index, an animation name and a delay.
 */
#include "content/tasks/animBinding.h"

namespace pelluvia
{

using engine::JsonUtil;

animBinding::animBinding(const engine::Json& node)
    : skeleton_inx_caller(JsonUtil::GetInt(node, "skeleton_inx_caller")),
      anim_caller(JsonUtil::GetString(node, "anim_caller")),
      caller_delay(JsonUtil::GetFloat(node, "caller_delay")),
      called_delay(JsonUtil::GetFloat(node, "called_delay")),
      skeleton_inx_called(JsonUtil::GetInt(node, "skeleton_inx_called")),
      anim_called(JsonUtil::GetString(node, "anim_called"))
{
}

} // namespace pelluvia
