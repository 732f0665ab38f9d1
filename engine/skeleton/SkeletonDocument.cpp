/*
 * Parses JSON into one flat vector of nodes and reads it back through small Value handles. Parse
 * runs the nlohmann event parser with a Builder, which appends a node per value and chains
 * siblings through next, while names and strings go into one text pool. Nodes and text are
 * referred to by index and offset, not by pointer, because both containers can move as they grow.
 * A Value and the text views it gives are usable only while the document lives. Reading an absent
 * value gives null, zero or empty results instead of failing.
 */
#include "engine/skeleton/SkeletonDocument.h"

#include "engine/io/JsonUtil.h"

namespace engine
{

// Receives the parser's events and links each value to its parent.
class SkeletonDocument::Builder final
{
public:
    Builder(SkeletonDocument& documentIn, std::string& errorOut) : document(documentIn), error(errorOut) {}

    bool null() { return Add(Node::Kind::Null) != none; }
    bool boolean(bool value)
    {
        document.nodes[Add(Node::Kind::Boolean)].integer = value ? 1 : 0;
        return true;
    }
    bool number_integer(std::int64_t value)
    {
        document.nodes[Add(Node::Kind::Integer)].integer = value;
        return true;
    }
    // The parser reports non-negative integers here and negative ones through number_integer, so 5
    // is stored as Unsigned and -5 as Integer.
    bool number_unsigned(std::uint64_t value)
    {
        document.nodes[Add(Node::Kind::Unsigned)].unsignedInteger = value;
        return true;
    }
    bool number_float(double value, const std::string&)
    {
        document.nodes[Add(Node::Kind::Float)].floating = value;
        return true;
    }
    bool string(std::string& value)
    {
        const std::uint32_t at = static_cast<std::uint32_t>(document.pool.size());
        document.pool += value;
        Node& node = document.nodes[Add(Node::Kind::String)];
        node.text = at;
        node.textSize = static_cast<std::uint32_t>(value.size());
        return true;
    }
    bool binary(Json::binary_t&) { return Add(Node::Kind::Null) != none; }
    bool start_object(std::size_t) { return Open(Node::Kind::Object); }
    bool start_array(std::size_t) { return Open(Node::Kind::Array); }
    bool end_object()
    {
        open.pop_back();
        return true;
    }
    bool end_array()
    {
        open.pop_back();
        return true;
    }
    // Looks for the name among the open object's members first. On a repeat it records that member
    // in replaced, for the next Add to swap out, and reuses the pooled name; otherwise the name
    // joins the pool.
    bool key(std::string& name)
    {
        const Node& object = document.nodes[open.back()];
        for (std::uint32_t i = object.first, before = none; i != none; before = i, i = document.nodes[i].next)
        {
            const Node& member = document.nodes[i];
            if (document.PoolText(member.key, member.keySize) == name)
            {
                replaced = i;
                replacedBefore = before;
                keyAt = member.key;
                keySize = member.keySize;
                return true;
            }
        }
        keyAt = static_cast<std::uint32_t>(document.pool.size());
        keySize = static_cast<std::uint32_t>(name.size());
        document.pool += name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception)
    {
        error = exception.what();
        return false;
    }

private:
    // Add links the container to its parent before it goes on the open stack itself. The limit
    // counts the new container, so exactly MaxDepth levels pass; returning false makes the parser
    // stop.
    bool Open(Node::Kind kind)
    {
        open.push_back(Add(kind));
        if (open.size() <= static_cast<std::size_t>(JsonUtil::MaxDepth)) return true;
        error = "nesting deeper than " + std::to_string(JsonUtil::MaxDepth) + " levels";
        return false;
    }

    // The new node's index; the root is node 0.
    std::uint32_t Add(Node::Kind kind)
    {
        std::vector<Node>& nodes = document.nodes;
        const std::uint32_t index = static_cast<std::uint32_t>(nodes.size());
        nodes.emplace_back().kind = kind;
        if (open.empty()) return index;
        // Taken only after emplace_back, which may move the nodes and leave earlier references
        // dangling.
        Node& parent = nodes[open.back()];
        Node& node = nodes[index];
        if (parent.kind == Node::Kind::Object)
        {
            node.key = keyAt;
            node.keySize = keySize;
        }
        // For a: 1, b: 2, a: 3 the chain becomes 3, 2 and the count stays 2; the node holding 1
        // remains in the vector, unlinked.
        if (replaced != none)
        {
            // A repeated name: the new value takes the first one's place.
            node.next = nodes[replaced].next;
            if (replacedBefore == none)
                parent.first = index;
            else
                nodes[replacedBefore].next = index;
            if (parent.last == replaced) parent.last = index;
            // Cleared so that the next value is appended normally, even when it is the first one
            // inside the container just added.
            replaced = none;
            return index;
        }
        if (parent.last == none)
            parent.first = index;
        else
            nodes[parent.last].next = index;
        parent.last = index;
        ++parent.count;
        return index;
    }

    SkeletonDocument& document;
    std::string& error;
    std::vector<std::uint32_t> open;
    std::uint32_t keyAt = 0;
    std::uint32_t keySize = 0;
    std::uint32_t replaced = none;
    std::uint32_t replacedBefore = none;
};

std::unique_ptr<SkeletonDocument> SkeletonDocument::Parse(std::string_view json, std::string& error)
{
    auto document = std::make_unique<SkeletonDocument>();
    // About one value per eight characters in a document of numbers.
    document->nodes.reserve(json.size() / 8);
    Builder builder(*document, error);
    // Bad syntax and too deep nesting both end here, with the reason already in error; the
    // half-built document is destroyed.
    if (!Json::sax_parse(json.begin(), json.end(), &builder)) return nullptr;
    return document;
}

const SkeletonDocument::Node& SkeletonDocument::Value::Get() const
{
    return document->nodes[index];
}

SkeletonDocument::Value::Iterator& SkeletonDocument::Value::Iterator::operator++()
{
    // Siblings are chained in document order, with a repeated name keeping its first place.
    index = document->nodes[index].next;
    return *this;
}

bool SkeletonDocument::Value::IsNull() const
{
    // An absent value, such as a failed Find returns, counts as null just like a written null.
    return !document || Get().kind == Node::Kind::Null;
}

bool SkeletonDocument::Value::IsNumber() const
{
    if (!document) return false;
    const Node::Kind kind = Get().kind;
    return kind == Node::Kind::Integer || kind == Node::Kind::Unsigned || kind == Node::Kind::Float;
}

bool SkeletonDocument::Value::IsInteger() const
{
    return document && (Get().kind == Node::Kind::Integer || Get().kind == Node::Kind::Unsigned);
}

bool SkeletonDocument::Value::IsString() const
{
    return document && Get().kind == Node::Kind::String;
}

bool SkeletonDocument::Value::IsObject() const
{
    return document && Get().kind == Node::Kind::Object;
}

bool SkeletonDocument::Value::IsArray() const
{
    return document && Get().kind == Node::Kind::Array;
}

float SkeletonDocument::Value::Float() const
{
    if (!document) return 0.0f;
    const Node& node = Get();
    switch (node.kind)
    {
    case Node::Kind::Integer:
        return static_cast<float>(node.integer);
    case Node::Kind::Unsigned:
        return static_cast<float>(node.unsignedInteger);
    case Node::Kind::Float:
        return static_cast<float>(node.floating);
    default:
        return 0.0f;
    }
}

// A floating value is cut toward zero: 2.9 gives 2 and -2.9 gives -2. Anything that is not a
// number gives 0.
long long SkeletonDocument::Value::Integer() const
{
    if (!document) return 0;
    const Node& node = Get();
    switch (node.kind)
    {
    case Node::Kind::Integer:
        return node.integer;
    case Node::Kind::Unsigned:
        return static_cast<long long>(node.unsignedInteger);
    case Node::Kind::Float:
        return static_cast<long long>(node.floating);
    default:
        return 0;
    }
}

std::string_view SkeletonDocument::Value::Text() const
{
    return IsString() ? document->PoolText(Get().text, Get().textSize) : std::string_view();
}

std::string_view SkeletonDocument::Value::Key() const
{
    return document ? document->PoolText(Get().key, Get().keySize) : std::string_view();
}

// A missing member comes back as an empty Value, whose own Find is empty too, so lookups can be
// chained and the result tested once at the end.
SkeletonDocument::Value SkeletonDocument::Value::Find(std::string_view key) const
{
    if (!IsObject()) return {};
    for (std::uint32_t i = Get().first; i != none; i = document->nodes[i].next)
    {
        const Node& member = document->nodes[i];
        if (document->PoolText(member.key, member.keySize) == key) return {document, i};
    }
    return {};
}

std::size_t SkeletonDocument::Value::Size() const
{
    return IsObject() || IsArray() ? Get().count : 0;
}

SkeletonDocument::Value::Iterator SkeletonDocument::Value::begin() const
{
    // Other kinds start at none, which also marks the end of a chain, so there is nothing to
    // visit.
    return {document, IsObject() || IsArray() ? Get().first : none};
}

} // namespace engine
