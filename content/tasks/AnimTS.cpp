/*
 * Fills a timed animation from one JSON entry in the initialiser list alone; isPlayed is not read,
 * so it starts at 0.
 */
#include "content/tasks/AnimTS.h"

namespace pelluvia
{

using engine::JsonUtil;

AnimTS::AnimTS(const engine::Json& node)
    : animName(JsonUtil::GetString(node, "anim_name")), id(JsonUtil::GetInt(node, "id")),
      startTS(JsonUtil::GetFloat(node, "ts_start")), endTS(JsonUtil::GetFloat(node, "ts_end")),
      type(JsonUtil::GetString(node, "type")), trackIdx(JsonUtil::GetInt(node, "track_idx")),
      isNoTs(JsonUtil::GetBool(node, "no_ts"))
{
}

} // namespace pelluvia
