#pragma once

#include "platform/RtEvent.h"
#include "platform/RtQuery.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <string_view>

namespace pelluvia
{

class RtDatabase;
class RtQueryRef;

// A place in a real-time database: the client and a path of keys joined by "/" ("" is the
// root). A cheap value; it does not own the client, which must outlive it. Every operation
// forwards to the client (RtDatabase), whose results and events arrive on the main thread in a
// later frame; see there for ordering and failures.
class RtReference final
{
public:
    RtReference() = default;
    RtReference(RtDatabase* database, std::string path);

    bool IsValid() const { return database != nullptr; }
    RtDatabase* Database() const { return database; }
    const std::string& Path() const { return path; }
    // The last key of the path; "" for the root.
    std::string Key() const;
    // A reference `relativePath` below this one; leading, trailing and doubled "/" are ignored.
    RtReference Child(std::string_view relativePath) const;
    RtReference Parent() const;
    RtReference Root() const;
    // A new child under a push id made here and now (unique, ordered by creation time); nothing
    // is written until a write through the returned reference.
    RtReference Push() const;

    void GetValue(RtGetCallback callback) const;
    // Replaces the node (null removes it).
    void SetValue(engine::Json value, RtCompletion completion = {}) const;
    // SetValue of a JSON object text; a text that does not parse fails with InvalidData.
    void SetRawJson(std::string_view json, RtCompletion completion = {}) const;
    // One atomic multi-path update: each key of `values` (a map; keys may hold "/") replaces
    // the node at that relative path, null removes it; siblings stay.
    void UpdateChildren(engine::Json values, RtCompletion completion = {}) const;
    void RemoveValue(RtCompletion completion = {}) const;

    RtListenerId Listen(RtEventType type, RtEventHandler handler) const;
    // Ends a listener of this client attached to this path or to any query on it; an unknown
    // id does nothing. No event of it is delivered afterwards.
    void RemoveListener(RtListenerId id) const;

    // Queries over this node's children (RtQuery).
    RtQueryRef OrderByKey() const;
    RtQueryRef OrderByChild(std::string_view child) const;
    RtQueryRef OrderByValue() const;
    RtQueryRef LimitToFirst(int count) const;
    RtQueryRef LimitToLast(int count) const;

    friend bool operator==(const RtReference& a, const RtReference& b)
    {
        return a.database == b.database && a.path == b.path;
    }

private:
    RtDatabase* database = nullptr;
    std::string path;
};

// An ordered and limited query over one reference's children, built step by step:
//   ref.OrderByChild("created_at").EndAt(engine::Json(t)).LimitToLast(25).Listen(...)
class RtQueryRef final
{
public:
    RtQueryRef(RtReference reference, RtQuery query);

    const RtReference& Reference() const { return reference; }
    const RtQuery& Query() const { return query; }

    RtQueryRef StartAt(engine::Json value) const;
    RtQueryRef EndAt(engine::Json value) const;
    RtQueryRef LimitToFirst(int count) const;
    RtQueryRef LimitToLast(int count) const;

    void GetValue(RtGetCallback callback) const;
    RtListenerId Listen(RtEventType type, RtEventHandler handler) const;

private:
    RtReference reference;
    RtQuery query;
};

} // namespace pelluvia
