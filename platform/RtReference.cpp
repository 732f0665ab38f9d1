/*
 * Builds paths and queries as plain values and hands the operations on them to the client behind
 * the pointer. Child, Parent, Root and Push work on the path text alone, apart from the id that
 * Push asks the client for, and the query steps copy and change an RtQuery that reaches the client
 * only in GetValue or Listen. Without a client, reads and writes do nothing, their callbacks are
 * not called, and Listen returns 0.
 */
#include "platform/RtReference.h"

#include "platform/RtDatabase.h"
#include "platform/RtTree.h"

namespace pelluvia
{

RtReference::RtReference(RtDatabase* database_, std::string path_)
    : database(database_), path(std::move(path_))
{
}

std::string RtReference::Key() const
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

RtReference RtReference::Child(std::string_view relativePath) const
{
    // Keys are checked where the path is used, so that a bad key fails the operation with
    // InvalidData instead of silently naming another node.
    std::string joined = path;
    for (const std::string& key : RtTree::Split(relativePath))
    {
        // The root's path is empty and gets no leading slash: "" with "a//b/" gives "a/b", while
        // "x" with it gives "x/a/b".
        if (!joined.empty()) joined += '/';
        joined += key;
    }
    return RtReference(database, std::move(joined));
}

RtReference RtReference::Parent() const
{
    // "a/b" gives "a"; a path without a slash gives the root, and so does the root itself.
    const std::size_t slash = path.rfind('/');
    return RtReference(database, slash == std::string::npos ? std::string() : path.substr(0, slash));
}

RtReference RtReference::Root() const
{
    return RtReference(database, "");
}

RtReference RtReference::Push() const
{
    if (!database) return {};
    return Child(database->NewPushId());
}

void RtReference::GetValue(RtGetCallback callback) const
{
    if (database) database->Get(path, RtQuery{}, std::move(callback));
}

void RtReference::SetValue(engine::Json value, RtCompletion completion) const
{
    if (database) database->Set(path, std::move(value), std::move(completion));
}

void RtReference::SetRawJson(std::string_view json, RtCompletion completion) const
{
    if (!database) return;
    std::string error;
    auto value = engine::JsonUtil::Parse(json, &error);
    // The parser's message goes out as a JSON text where an update needs a map, so the client
    // refuses the call and the node stays as it was.
    if (!value)
    {
        // Reported like any other failed write: through the client's queue, never from here.
        database->Update(path, engine::Json("invalid JSON: " + error), std::move(completion));
        return;
    }
    database->Set(path, std::move(*value), std::move(completion));
}

void RtReference::UpdateChildren(engine::Json values, RtCompletion completion) const
{
    if (database) database->Update(path, std::move(values), std::move(completion));
}

void RtReference::RemoveValue(RtCompletion completion) const
{
    if (database) database->Set(path, engine::Json(), std::move(completion));
}

RtListenerId RtReference::Listen(RtEventType type, RtEventHandler handler) const
{
    return database ? database->Listen(path, RtQuery{}, type, std::move(handler)) : 0;
}

void RtReference::RemoveListener(RtListenerId id) const
{
    if (database) database->RemoveListener(path, id);
}

RtQueryRef RtReference::OrderByKey() const
{
    return RtQueryRef(*this, RtQuery{});
}

RtQueryRef RtReference::OrderByChild(std::string_view child) const
{
    RtQuery query;
    query.order = RtQuery::Order::Child;
    // A malformed child path is kept as written, so that it is refused where the query is used, as
    // RtQuery::FromJson does.
    query.orderChild = RtTree::Normalise(child).value_or(std::string(child));
    return RtQueryRef(*this, std::move(query));
}

RtQueryRef RtReference::OrderByValue() const
{
    RtQuery query;
    query.order = RtQuery::Order::Value;
    return RtQueryRef(*this, std::move(query));
}

RtQueryRef RtReference::LimitToFirst(int count) const
{
    return OrderByKey().LimitToFirst(count);
}

RtQueryRef RtReference::LimitToLast(int count) const
{
    return OrderByKey().LimitToLast(count);
}

RtQueryRef::RtQueryRef(RtReference reference_, RtQuery query_)
    : reference(std::move(reference_)), query(std::move(query_))
{
}

RtQueryRef RtQueryRef::StartAt(engine::Json value) const
{
    // Each step changes a copy, so one base query can be kept and extended in several ways.
    RtQueryRef out = *this;
    out.query.startAt = std::move(value);
    return out;
}

RtQueryRef RtQueryRef::EndAt(engine::Json value) const
{
    RtQueryRef out = *this;
    out.query.endAt = std::move(value);
    return out;
}

RtQueryRef RtQueryRef::LimitToFirst(int count) const
{
    RtQueryRef out = *this;
    out.query.limitToFirst = count;
    // The two limits exclude each other, and RtQuery::FromJson refuses both at once, so the last
    // call wins: LimitToFirst(10).LimitToLast(5) keeps the last 5.
    out.query.limitToLast = 0;
    return out;
}

RtQueryRef RtQueryRef::LimitToLast(int count) const
{
    RtQueryRef out = *this;
    out.query.limitToLast = count;
    out.query.limitToFirst = 0;
    return out;
}

void RtQueryRef::GetValue(RtGetCallback callback) const
{
    if (reference.Database()) reference.Database()->Get(reference.Path(), query, std::move(callback));
}

RtListenerId RtQueryRef::Listen(RtEventType type, RtEventHandler handler) const
{
    return reference.Database()
               ? reference.Database()->Listen(reference.Path(), query, type, std::move(handler))
               : 0;
}

} // namespace pelluvia
