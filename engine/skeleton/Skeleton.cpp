/*
 * Poses a skeleton and works out where its attachments lie. Local bone values and slot attachments
 * are set first, then UpdateWorldTransform turns the local values into the matrices that
 * ComputeWorldVertices and HitBoundingBox read; until it runs again, those two see the former
 * pose. Attachments are looked up by name in the current skin and then in the default one, with
 * the setup ones cached in setupAttachments. Slots hold plain pointers into the shared data, which
 * the skeleton keeps alive.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numeric>

namespace engine
{
namespace
{

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

// Counts the edges that a ray from p towards +x crosses; an odd count means inside. For the square
// (0,0), (2,0), (2,2), (0,2) and p (1,1), only the edge at x 2 lies to the right, so the flag
// flips once.
bool PolygonContains(const std::vector<Vec2>& polygon, Vec2 p)
{
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const Vec2 a = polygon[i], b = polygon[j];
        // The first test holds only when the edge's ends differ in y, so the division is never by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

float Bone::WorldRotation() const
{
    return std::atan2(c, a) / degreesToRadians;
}
float Bone::WorldScaleX() const
{
    return std::sqrt(a * a + c * c);
}
float Bone::WorldScaleY() const
{
    return std::sqrt(b * b + d * d);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData))
{
    bones.resize(data->bones.size());
    slots.resize(data->slots.size());
    // Must come before the setup pose, which copies setupAttachments into the slots.
    FindSetupAttachments();
    SetToSetupPose();
    UpdateWorldTransform();
}

// Each entry must be a valid slot index, since HitBoundingBox and SkeletonAnimation::Build index
// slots with it.
void Skeleton::SetDrawOrder(const std::vector<int>& order)
{
    if (order == drawOrder) return;
    drawOrder = order;
    ++drawOrderRevision;
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        const BoneData& b = data->bones[i];
        Bone& bone = bones[i];
        bone.x = b.x;
        bone.y = b.y;
        bone.rotation = b.rotation;
        bone.scaleX = b.scaleX;
        bone.scaleY = b.scaleY;
        bone.shearX = b.shearX;
        bone.shearY = b.shearY;
    }
}

void Skeleton::SetSlotsToSetupPose()
{
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const SlotData& s = data->slots[i];
        slots[i].color = s.color;
        slots[i].attachment = setupAttachments[i];
    }
    // A new skeleton that has slots fails the size test with its empty order, so this is also
    // where it gets its first one: 0, 1, 2 and so on.
    bool setupOrder = drawOrder.size() == slots.size();
    for (std::size_t i = 0; setupOrder && i < drawOrder.size(); ++i)
        setupOrder = drawOrder[i] == static_cast<int>(i);
    if (!setupOrder)
    {
        std::vector<int> setup(slots.size());
        std::iota(setup.begin(), setup.end(), 0);
        SetDrawOrder(setup);
    }
}

void Skeleton::FindSetupAttachments()
{
    setupAttachments.assign(slots.size(), nullptr);
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const std::string& name = data->slots[i].attachment;
        if (!name.empty()) setupAttachments[i] = GetAttachment(static_cast<int>(i), name);
    }
}

void Skeleton::UpdateWorldTransform()
{
    // One forward pass is enough because parents stand before their children, so the parent's
    // matrix already belongs to this pose.
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        Bone& bone = bones[i];
        const float rx = (bone.rotation + bone.shearX) * degreesToRadians;
        const float ry = (bone.rotation + 90.0f + bone.shearY) * degreesToRadians;
        const float la = std::cos(rx) * bone.scaleX, lb = std::cos(ry) * bone.scaleY;
        const float lc = std::sin(rx) * bone.scaleX, ld = std::sin(ry) * bone.scaleY;
        const int parent = data->bones[i].parent;
        if (parent < 0)
        {
            // Only roots take the skeleton's offset and flip; children inherit them through the
            // parent. With scaleX -1 and x 10, a root at x 3 lands at 7.
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& p = bones[static_cast<std::size_t>(parent)];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

bool Skeleton::SetSkin(std::string_view skinName)
{
    const Skin* next = nullptr;
    if (!skinName.empty())
    {
        next = data->FindSkin(skinName);
        if (!next) return false;
    }
    // Has to be set before FindSetupAttachments, whose lookups go through skin. An unknown name
    // has returned by now with nothing changed.
    skin = next;
    FindSetupAttachments();
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        const std::string& setup = data->slots[i].attachment;
        if (setup.empty()) continue;
        // A slot showing an attachment of another name keeps it, even one from the former skin.
        if (!slots[i].attachment || slots[i].attachment->name == setup)
            slots[i].attachment = setupAttachments[i];
    }
    return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view attachmentName) const
{
    if (skin)
        if (const Attachment* a = skin->Find(slot, attachmentName)) return a;
    const Skin* fallback = data->DefaultSkin();
    return fallback ? fallback->Find(slot, attachmentName) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName)
{
    const int slot = FindSlot(slotName);
    if (slot < 0) return false;
    if (attachmentName.empty())
    {
        slots[static_cast<std::size_t>(slot)].attachment = nullptr;
        return true;
    }
    const Attachment* a = GetAttachment(slot, attachmentName);
    if (!a) return false;
    slots[static_cast<std::size_t>(slot)].attachment = a;
    return true;
}

void Skeleton::ComputeWorldVertices(int slot, const Attachment& attachment, std::vector<Vec2>& out) const
{
    const Bone& bone = bones[static_cast<std::size_t>(data->slots[static_cast<std::size_t>(slot)].bone)];
    if (attachment.kind == AttachmentKind::Region)
    {
        out.resize(4);
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(i)] = bone.LocalToWorld(attachment.corners[i]);
        return;
    }
    const VertexWeights& v = attachment.vertices;
    out.resize(static_cast<std::size_t>(v.vertexCount));
    if (!v.weighted)
    {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = bone.LocalToWorld({v.positions[2 * i], v.positions[2 * i + 1]});
        return;
    }
    // Raw pointers: this runs for every weight of every drawn mesh vertex each frame.
    const int* weightBones = v.bones.data();
    const float* weights = v.positions.data();
    const Bone* pose = bones.data();
    for (Vec2& point : out)
    {
        // For each vertex, bones holds a count and then that many bone indexes, and positions
        // holds x, y and weight per index. With bones starting 2, 0, 3, the first vertex blends
        // bones 0 and 3 from six floats, and the fourth entry is the next count.
        const int count = *weightBones++;
        Vec2 sum{0.0f, 0.0f};
        for (int k = 0; k < count; ++k, weights += 3)
            sum += pose[*weightBones++].LocalToWorld({weights[0], weights[1]}) * weights[2];
        point = sum;
    }
}

int Skeleton::HitBoundingBox(Vec2 point) const
{
    std::vector<Vec2> polygon;
    // Walks from the last drawn slot to the first, so where boxes overlap the one drawn on top
    // wins.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it)
    {
        const Attachment* a = slots[static_cast<std::size_t>(*it)].attachment;
        if (!a || a->kind != AttachmentKind::BoundingBox || a->vertices.vertexCount < 3) continue;
        ComputeWorldVertices(*it, *a, polygon);
        if (PolygonContains(polygon, point)) return *it;
    }
    return -1;
}

} // namespace engine
