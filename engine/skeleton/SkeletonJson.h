#pragma once

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{

// Reads a skeleton document (JSON) into skeleton data whose pictures come from `atlas`.
//
// Document: "skeleton" (optional "width", "height"), "bones" (name, parent, length, x, y,
// rotation, scaleX, scaleY, shearX, shearY; a parent may be named before or after its
// child), "slots" (name, bone, color "rrggbb[aa]", attachment, blend "normal"|"additive"),
// "skins" (an array of {name, attachments: {slot: {attachment: {...}}}} or an object
// {skin: {slot: {attachment: {...}}}}), "events" ({name: {int, float, string, audio,
// volume, balance}}) and "animations" ({name: {bones: {bone: {rotate|translate|scale|shear:
// [keys]}}, slots: {slot: {color|attachment: [keys]}}, drawOrder: [{time, offsets: [{slot,
// offset}]}], events: [{time, name, int, float, string}]}}). Attachments: "type" region
// (default; path, x, y, rotation, scaleX, scaleY, width, height, color), mesh (path, uvs,
// triangles, vertices, width, height, color) or boundingbox (vertexCount, vertices); a mesh
// or box whose vertex list is longer than two numbers per vertex is weighted (per vertex: a
// bone count, then bone index, x, y, weight for each). Keys: "time" (seconds), the values
// ("angle" or "value"; "x", "y"; "color"; "name") and "curve": "stepped", [cx1, cy1, cx2,
// cy2], or cx1 with "c2", "c3", "c4". Other attachment kinds, constraints and timelines are
// skipped. `scale` multiplies every length and position (not scale factors or angles).
//
// A document that cannot be used is refused whole: null, with the reason in `error` and a
// logged warning, never a half-made skeleton. Refused: text that is not JSON, a missing or
// repeated bone or slot name, a name that matches no bone, slot, event or atlas region,
// parents that form a cycle, counts that do not match (uvs and vertices, triangle indexes,
// weights, draw-order offsets), more than 10,000 vertices in one attachment, keys out of
// time order, and more bones, slots, attachments or keys than any character needs.
class SkeletonJson final
{
public:
    static constexpr int maxAttachmentVertices = 10000;

    SkeletonJson() = delete;

    static std::shared_ptr<const SkeletonData> Read(std::string_view json, std::shared_ptr<const Atlas> atlas,
                                                    float scale, std::string* error = nullptr);
};

} // namespace engine
