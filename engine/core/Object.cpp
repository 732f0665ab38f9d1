/*
 * Keeps the scene tree, its cached active states and its cached world matrices in step. Setters of
 * local values mark the subtree dirty, and LocalToWorldMatrix rebuilds on demand through the
 * parents; setters of world values convert to local ones and use the same path. Changes of
 * activity or parent run down the subtree and notify the world about components whose state flips.
 * A root object is owned by the world's list and others by their parent, which SiblingList hides
 * from the rest.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine
{

Object::Object(World& w, std::string objectName) : world(&w), name(std::move(objectName))
{
}

Object::~Object() = default;

void Object::SetLayer(int value)
{
    layer = std::clamp(value, 0, 31);
}

// ---- activity ----

void Object::SetActive(bool value)
{
    if (activeSelf == value) return;
    activeSelf = value;
    // Under an inactive parent the result stays false, so only the object's own flag changes and
    // no component is notified.
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive)
{
    // A destroyed object counts as inactive whatever its own flag says.
    const bool now = parentActive && activeSelf && !destroyed;
    if (now != activeInHierarchy)
    {
        activeInHierarchy = now;
        // Enable parents before children, disable them after, as a stack would.
        if (now)
        {
            // Indexing stays valid if a callback appends a component and the vector reallocates;
            // an iterator would not.
            for (std::size_t i = 0; i < components.size(); ++i)
                if (!components[i]->destroyed) world->NotifyEnable(*components[i]);
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            children[i]->RefreshActiveInHierarchy(now);
        if (!now)
        {
            for (std::size_t i = 0; i < components.size(); ++i)
                if (!components[i]->destroyed) world->NotifyDisable(*components[i]);
        }
        return;
    }
    // The walk goes on even without a change here, so a child whose cached state differs is still
    // brought in line.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->RefreshActiveInHierarchy(now);
}

// ---- hierarchy ----

std::vector<std::unique_ptr<Object>>& Object::SiblingList() const
{
    return parent ? parent->children : world->roots;
}

bool Object::IsChildOf(const Object& ancestor) const
{
    // The walk starts at the object itself, so it counts as its own child. SetParent relies on
    // this to refuse an object as its own parent.
    for (const Object* o = this; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

bool Object::SetParent(Object* newParent, bool keepWorld)
{
    if (newParent == parent) return true;
    if (newParent && newParent->IsChildOf(*this))
    {
        Log::Error("SetParent refused: '" + name + "' cannot become a child of its own descendant '" +
                   newParent->name + "'");
        return false;
    }
    if (newParent && &newParent->GetWorld() != world) return false;

    // Read while the old parent is still linked, since all three are computed through the parent
    // chain.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return false; // already detached by an immediate destroy
    // SiblingList follows `parent`, so the object leaves the old list before the pointer changes
    // and enters the new one after it.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent = newParent;
    SiblingList().push_back(std::move(self));

    if (keepWorld)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 cannot be
        // divided out, so the world value is used as it is.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // Without keepWorld no setter has run, and the cached matrix would still reflect the old
    // parent.
    MarkWorldDirty();
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
    return true;
}

Object* Object::GetChild(std::size_t index) const
{
    return index < children.size() ? children[index].get() : nullptr;
}

std::size_t Object::SiblingIndex() const
{
    const auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Object::SetSiblingIndex(std::size_t index)
{
    auto& list = SiblingList();
    const std::size_t current = SiblingIndex();
    if (current >= list.size()) return;
    // The index is the final position, after the object has been taken out: moving A to 2 in A, B,
    // C gives B, C, A. Larger values mean last, which SetAsLastSibling uses.
    index = std::min(index, list.size() - 1);
    std::unique_ptr<Object> self = std::move(list[current]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Object::SetAsLastSibling()
{
    SetSiblingIndex(SiblingList().size());
}

Object* Object::FindChild(std::string_view childName) const
{
    for (const auto& child : children)
        if (!child->destroyed && child->name == childName) return child.get();
    return nullptr;
}

Object* Object::Find(std::string_view path) const
{
    const Object* current = this;
    while (!path.empty() && current)
    {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // Empty segments are skipped, so "a//b" and "/a/b" lead to the same object as "a/b", and
        // an empty path gives this object. A missing name yields nullptr and ends the loop.
        current = segment.empty() ? current : current->FindChild(segment);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

Object* Object::FindDeep(std::string_view descendantName) const
{
    for (const auto& child : children)
    {
        // Skipping a destroyed child hides its whole subtree from the search.
        if (child->destroyed) continue;
        if (child->name == descendantName) return child.get();
        if (Object* found = child->FindDeep(descendantName)) return found;
    }
    return nullptr;
}

// ---- transform ----

void Object::MarkWorldDirty()
{
    // This shortcut holds because a matrix becomes clean only after its parent's has, so no clean
    // object sits below a dirty one.
    if (worldDirty) return; // descendants are dirty already
    worldDirty = true;
    for (auto& child : children)
        child->MarkWorldDirty();
}

void Object::SetLocalPosition(Vec3 value)
{
    localPosition = value;
    MarkWorldDirty();
}

void Object::SetLocalRotation(Quat value)
{
    localRotation = glm::normalize(value);
    // Angles derived from a quaternion come back wrapped to 0 up to 360.
    localEuler = EulerFromQuat(localRotation);
    MarkWorldDirty();
}

void Object::SetLocalEulerAngles(Vec3 degrees)
{
    // Kept as given: 450 degrees reads back as 450, though the rotation equals 90.
    localEuler = degrees;
    localRotation = QuatFromEuler(degrees);
    MarkWorldDirty();
}

void Object::SetLocalScale(Vec3 value)
{
    localScale = value;
    MarkWorldDirty();
}

const Mat4& Object::LocalToWorldMatrix() const
{
    if (worldDirty)
    {
        // Applied right to left: scale, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                     glm::scale(Mat4(1.0f), localScale);
        worldMatrix = parent ? parent->LocalToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

Mat4 Object::WorldToLocalMatrix() const
{
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Object::Position() const
{
    return Vec3(LocalToWorldMatrix()[3]);
}

void Object::SetPosition(Vec3 worldPosition)
{
    SetLocalPosition(parent ? Vec3(parent->WorldToLocalMatrix() * Vec4(worldPosition, 1.0f)) : worldPosition);
}

Quat Object::Rotation() const
{
    // Composed from the rotations alone, so scale in the matrices cannot distort the result.
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Object::SetRotation(Quat worldRotation)
{
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation);
}

Vec3 Object::LossyScale() const
{
    return parent ? parent->LossyScale() * localScale : localScale;
}

Vec3 Object::TransformPoint(Vec3 local) const
{
    // The fourth component of 1 lets the matrix's translation take effect.
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Object::InverseTransformPoint(Vec3 worldPoint) const
{
    return Vec3(WorldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

Vec3 Object::TransformDirection(Vec3 local) const
{
    // Uses only rotation, so the length of the vector is kept and neither position nor scale
    // matters.
    return Rotation() * local;
}

Vec3 Object::InverseTransformDirection(Vec3 worldDirection) const
{
    return glm::inverse(Rotation()) * worldDirection;
}

// ---- components ----

void Object::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref.owner = this;
    // The owner is set and the component stored before the world wakes it, so code run from there
    // can already find it through GetComponent. The reference is taken first because the move
    // empties the pointer.
    components.push_back(std::move(component));
    world->RegisterComponent(ref);
    world->AwakeAndEnable(ref);
}

} // namespace engine
