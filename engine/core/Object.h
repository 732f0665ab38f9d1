#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

class World;

// A named node of the scene tree with a transform. Owns its children and components.
// Created and destroyed only through World (CreateObject, Destroy, Instantiate). Positions
// are in world units; z is depth (more negative is nearer the camera and drawn on top);
// rotations are Euler degrees applied z, x, then y.
class Object final : public Instance
{
public:
    Object(World& world, std::string name);
    ~Object() override;

    World& GetWorld() const { return *world; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    // 0..31; values outside are clamped.
    int Layer() const { return layer; }
    void SetLayer(int value);

    // ---- activity ----
    void SetActive(bool value);
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    bool IsBeingDestroyed() const { return destroyPending; }

    // ---- hierarchy ----
    Object* Parent() const { return parent; }
    // Moves this object under `newParent` (nullptr: a root object), as its last child.
    // keepWorld keeps the world placement, otherwise the local values are kept. Refuses
    // (logs, returns false) to make an object its own ancestor.
    bool SetParent(Object* newParent, bool keepWorld = true);
    std::size_t ChildCount() const { return children.size(); }
    Object* GetChild(std::size_t index) const;
    const std::vector<std::unique_ptr<Object>>& Children() const { return children; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Object& ancestor) const;

    // Direct child with exactly this name, or nullptr.
    Object* FindChild(std::string_view childName) const;
    // Walks "a/b/c" from this object through direct children.
    Object* Find(std::string_view path) const;
    // First descendant (depth first, in child order) with this name.
    Object* FindDeep(std::string_view descendantName) const;

    // ---- transform ----
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 value);
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat value);
    Vec3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 value);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // World scale, ignoring skew from rotated parents.
    Vec3 LossyScale() const;

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }
    Vec3 Up() const { return TransformDirection({0, 1, 0}); }
    Vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    void Translate(Vec3 delta) { SetLocalPosition(localPosition + delta); }

    // ---- components ----
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // First live component of type T (or implementing interface T) on this object.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }

    // This object first, then descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Object* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy) return;
        for (T* t : GetComponents<T>())
            found.push_back(t);
        for (const auto& child : children)
            child->template CollectInChildren<T>(found, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void MarkWorldDirty();
    void RefreshActiveInHierarchy(bool parentActive);
    std::vector<std::unique_ptr<Object>>& SiblingList() const;

    World* world;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    bool destroyed = false;

    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::unique_ptr<Component>> components;

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localEuler{0.0f};
    Vec3 localScale{1.0f};
    mutable Mat4 worldMatrix{1.0f};
    mutable bool worldDirty = true;
};

} // namespace engine
