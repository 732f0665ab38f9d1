/*
 * Holds the database as one JSON tree and answers reads, queries and writes by slash-separated
 * paths. Normalise and Clean check paths and values; Find, Set and Load only split the paths they
 * get, so they rely on keys having been checked before. An empty map counts as no node: Find
 * reports it as absent, Set removes maps it has emptied, and Clean turns them into null. Read
 * passes a query to Window, which works out an order value for each child, filters by the bounds,
 * picks out the limited range and sorts it.
 */
#include "platform/RtTree.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <charconv>
#include <cmath>
#include <limits>

namespace pelluvia
{

namespace
{

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // The sequence must end inside the text, or the loop below would read past it: with size
        // 3, a two-byte lead at index 2 gives 2 + 1 >= 3 and is refused.
        if (i + extra >= text.size() && extra > 0) return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// A key that reads as a 32-bit decimal integer without leading zeros sorts as that number.
std::optional<std::int32_t> IntegerKey(std::string_view key)
{
    // Eleven characters is the longest 32-bit integer, "-2147483648". Refused and so sorted as
    // text are "", "-", "-0" and "007"; "0" passes. A number out of range, such as "2147483648",
    // fails in from_chars.
    if (key.empty() || key.size() > 11) return std::nullopt;
    const std::size_t digits = key[0] == '-' ? 1 : 0;
    if (digits == key.size()) return std::nullopt;
    if (key[digits] == '0' && (key.size() > digits + 1 || digits == 1)) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return value;
}

// The order of types in a sorted query: null, false, true, numbers, strings, maps. The two
// booleans have ranks of their own, so CompareValues needs no further step for them.
int TypeRank(const engine::Json& value)
{
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 2 : 1;
    if (value.is_number()) return 3;
    if (value.is_string()) return 4;
    return 5;
}

int CompareNumbers(const engine::Json& a, const engine::Json& b)
{
    // Two integers are compared as integers because doubles would merge large ones:
    // 9007199254740993 and 9007199254740992 become the same double. A mixed pair is compared as
    // doubles.
    if (a.is_number_integer() && b.is_number_integer())
    {
        // Integers stored unsigned are only those beyond int64, which Clean refuses.
        const auto x = a.get<std::int64_t>();
        const auto y = b.get<std::int64_t>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.get<double>();
    const double y = b.get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Returns a cleaned copy, or nullopt with the reason in error if the caller passed one. The first
// problem found at any depth ends the whole walk.
std::optional<engine::Json> CleanAt(const engine::Json& value, std::size_t depth, std::string* error)
{
    if (depth > RtTree::maxDepth)
    {
        if (error) *error = "the value is nested too deep";
        return std::nullopt;
    }
    if (value.is_number_unsigned())
    {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        {
            if (error) *error = "an integer is beyond 64 bits";
            return std::nullopt;
        }
        // The JSON parser stores non-negative integers as unsigned. Storing them signed gives the
        // tree one integer form, which CompareNumbers relies on when it reads int64.
        return engine::Json(static_cast<std::int64_t>(value.get<std::uint64_t>()));
    }
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
    {
        if (error) *error = "a number is not finite";
        return std::nullopt;
    }
    if (value.is_string() && !IsValidUtf8(value.get_ref<const std::string&>()))
    {
        if (error) *error = "a text is not valid UTF-8";
        return std::nullopt;
    }
    if (!value.is_structured()) return value;
    engine::Json out = engine::Json::object();
    auto addChild = [&](const std::string& key, const engine::Json& child) -> bool
    {
        // IsValidKey accepts ".info" because paths may use it; as a key inside a stored value it
        // is refused.
        if (!RtTree::IsValidKey(key) || key == ".info")
        {
            if (error) *error = "the key \"" + key.substr(0, 64) + "\" is not valid";
            return false;
        }
        auto cleaned = CleanAt(child, depth + 1, error);
        if (!cleaned) return false;
        // Null members are left out. As an emptied map comes back as null, this works upward:
        // {"a":{"b":null}} becomes {"a":null} in effect, then null.
        if (!cleaned->is_null()) out[key] = std::move(*cleaned);
        return true;
    };
    if (value.is_array())
    {
        // Arrays become maps keyed by index, and gaps stay gaps: [5,null,7] becomes {"0":5,"2":7}.
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            if (!addChild(std::to_string(i), value[i])) return std::nullopt;
        }
    }
    else
    {
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (!addChild(it.key(), it.value())) return std::nullopt;
        }
    }
    if (out.empty()) return engine::Json();
    return out;
}

// Whether a + "/" comes before b + "/" in byte order: the order in which a list sorted by path
// brings the children of one map.
bool SlashOrderLess(std::string_view a, std::string_view b)
{
    // The shorter text is compared as if "/" followed it. For "a" and "a-b" the common part is
    // equal, and "-" is below "/", so "a-b" comes first, though plain string order puts "a" first.
    const std::size_t n = std::min(a.size(), b.size());
    const int c = a.substr(0, n).compare(b.substr(0, n));
    if (c != 0) return c < 0;
    if (a.size() == b.size()) return false;
    if (a.size() < b.size()) return '/' < static_cast<unsigned char>(b[n]);
    return static_cast<unsigned char>(a[n]) < '/';
}

} // namespace

// The pointer leads into the tree itself, so it holds only until the next write. An empty path
// gives the root, and a path that continues below a plain value gives nullptr.
const engine::Json* RtTree::Find(std::string_view path) const
{
    const engine::Json* node = &root;
    for (const std::string& key : Split(path))
    {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    // A map without members is the same as no node; this also covers the root, which stays a map
    // even when the database is empty.
    return node->is_object() && node->empty() ? nullptr : node;
}

engine::Json RtTree::Get(std::string_view path) const
{
    const engine::Json* node = Find(path);
    return node ? *node : engine::Json();
}

RtSnapshot RtTree::Read(std::string_view path, const RtQuery& query) const
{
    const std::vector<std::string> keys = Split(path);
    std::string key = keys.empty() ? std::string() : keys.back();
    const engine::Json* node = Find(path);
    if (!node) return RtSnapshot(std::move(key), engine::Json());
    if (query.IsPlain()) return RtSnapshot(std::move(key), *node);
    // A query that orders, bounds or limits works on children, so a plain value gives a null
    // snapshot here, while a plain read above returns it.
    if (!node->is_object()) return RtSnapshot(std::move(key), engine::Json());
    std::vector<std::string> window;
    engine::Json value = engine::Json::object();
    for (const Child& child : Window(*node, query))
    {
        value[*child.key] = *child.value;
        // The map holds the members, and this list carries the query's order to
        // RtSnapshot::Children.
        window.push_back(*child.key);
    }
    if (value.empty()) return RtSnapshot(std::move(key), engine::Json());
    return RtSnapshot(std::move(key), std::move(value), std::move(window));
}

// The value is stored as it is given: only a null or an empty map at its top means removal. Nulls
// further down and bad keys are for Clean to deal with beforehand.
void RtTree::Set(std::string_view path, engine::Json value)
{
    const std::vector<std::string> keys = Split(path);
    if (keys.empty())
    {
        // The root has to stay a map for the writes that follow, so any other value empties the
        // database.
        root = value.is_object() ? std::move(value) : engine::Json::object();
        return;
    }
    const bool removing = value.is_null() || (value.is_object() && value.empty());
    // The chain of maps down to the parent, made when writing and missing.
    std::vector<engine::Json*> chain{&root};
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    {
        engine::Json& parent = *chain.back();
        auto it = parent.find(keys[i]);
        // A plain value in the way is replaced when writing: setting "a/b" while "a" is 5 turns
        // "a" into a map and the 5 is gone. When removing, there is nothing below it to remove,
        // and no maps may be created.
        if (it == parent.end() || !it->is_object())
        {
            if (removing) return;
            parent[keys[i]] = engine::Json::object();
            it = parent.find(keys[i]);
        }
        // Later inserts go only into the last map of the chain, so the pointers to the maps above
        // it stay valid.
        chain.push_back(&*it);
    }
    engine::Json& parent = *chain.back();
    if (!removing)
    {
        parent[keys.back()] = std::move(value);
        return;
    }
    parent.erase(keys.back());
    // Maps left empty disappear up the chain (the root stays a map).
    for (std::size_t i = chain.size() - 1; i > 0 && chain[i]->empty(); --i)
    {
        chain[i - 1]->erase(keys[i - 1]);
    }
}

// Each key may itself be a path, such as "title/en-us", and a null value removes that node. Keys
// that Normalise refuses are skipped without a sign to the caller, and the others are still
// written.
void RtTree::Update(std::string_view path, const engine::Json& values)
{
    if (!values.is_object()) return;
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        auto child = Normalise(it.key());
        if (!child) continue;
        Set(Join(path, *child), it.value());
    }
}

bool RtTree::LoadOrderLess(std::string_view a, std::string_view b)
{
    return SlashOrderLess(a, b);
}

void RtTree::Load(std::vector<std::pair<std::string, engine::Json>> leaves)
{
    root = engine::Json::object();
    // Built bottom-up when every leaf comes after the one before in LoadOrderLess and none lies
    // below another: each map is made once, its members moved in, nothing searched or copied.
    // Any other list is set leaf by leaf, so that the later of two leaves wins as with Set.
    for (std::size_t i = 1; i < leaves.size(); ++i)
    {
        const std::string& before = leaves[i - 1].first;
        const std::string& path = leaves[i].first;
        // Checking neighbours is enough: in this order any path between "a" and "a/x/y" also
        // begins with "a/", so the one right after "a" already shows the overlap. A repeated path
        // fails the order test instead.
        const bool below =
            path.size() > before.size() && path.starts_with(before) && path[before.size()] == '/';
        if (!SlashOrderLess(before, path) || below)
        {
            for (auto& [at, value] : leaves)
                Set(at, std::move(value));
            return;
        }
    }
    using Members = std::vector<std::pair<std::string, engine::Json>>;
    // The maps still open, from the root down to the last leaf's parent, and their keys.
    std::vector<Members> open(1);
    // keys[i] names the map open[i + 1], and the root has no key, so open is always one longer
    // than keys.
    std::vector<std::string> keys;
    // Finishes the deepest open map and moves it into its parent under its key. Members are
    // appended without a search for duplicates, which the order check above allows.
    auto close = [&]
    {
        engine::Json node = engine::Json::object();
        auto& members = node.get_ref<engine::Json::object_t&>();
        members.reserve(open.back().size());
        for (auto& [key, value] : open.back())
            members.emplace_back(std::move(key), std::move(value));
        open.pop_back();
        open.back().emplace_back(std::move(keys.back()), std::move(node));
        keys.pop_back();
    };
    std::vector<std::string_view> at;
    for (auto& [path, value] : leaves)
    {
        at.clear();
        for (std::size_t start = 0; start < path.size();)
        {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            if (end > start) at.emplace_back(path.data() + start, end - start);
            start = end + 1;
        }
        // Such leaves stand for no node; skipping them before any map is opened keeps empty maps
        // out of the tree.
        if (at.empty() || value.is_null() || (value.is_object() && value.empty())) continue;
        std::size_t same = 0;
        // Counts the open maps this leaf shares. The leaf's last segment is its own key, not a
        // map, hence same + 1. After "a/b", the leaf "a/c/d" shares a and opens c; a following "e"
        // shares nothing, so c and then a are closed.
        while (same < keys.size() && same + 1 < at.size() && keys[same] == at[same])
            ++same;
        while (keys.size() > same)
            close();
        for (std::size_t i = same; i + 1 < at.size(); ++i)
        {
            keys.emplace_back(at[i]);
            open.emplace_back();
        }
        open.back().emplace_back(std::string(at.back()), std::move(value));
    }
    // The last leaf's maps are still open; each close moves one into its parent until only the
    // root's members are left.
    while (!keys.empty())
        close();
    auto& members = root.get_ref<engine::Json::object_t&>();
    members.reserve(open.front().size());
    for (auto& [key, value] : open.front())
        members.emplace_back(std::move(key), std::move(value));
}

// Drops leading, trailing and doubled slashes: "/a//b/" gives "a/b". The root is the empty string,
// while nullopt means a bad key or more than maxDepth keys, so callers must not mix up the two.
std::optional<std::string> RtTree::Normalise(std::string_view path)
{
    std::string out;
    std::size_t depth = 0;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view key = path.substr(start, end - start);
        if (!key.empty())
        {
            if (!IsValidKey(key) || ++depth > maxDepth) return std::nullopt;
            if (!out.empty()) out += '/';
            out += key;
        }
        start = end + 1;
    }
    return out;
}

// Empty segments are skipped and the root gives an empty list. Keys are not checked here.
std::vector<std::string> RtTree::Split(std::string_view normalisedPath)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < normalisedPath.size())
    {
        std::size_t end = normalisedPath.find('/', start);
        if (end == std::string_view::npos) end = normalisedPath.size();
        if (end > start) keys.emplace_back(normalisedPath.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

std::string RtTree::Join(std::string_view parent, std::string_view child)
{
    // An empty side stands for the root, so no stray slash is added.
    if (parent.empty()) return std::string(child);
    if (child.empty()) return std::string(parent);
    std::string out(parent);
    out += '/';
    out += child;
    return out;
}

bool RtTree::IsAtOrBelow(std::string_view path, std::string_view ancestor)
{
    if (ancestor.empty()) return true;
    if (path.size() < ancestor.size() || path.compare(0, ancestor.size(), ancestor) != 0) return false;
    // The character after the prefix must be a slash: "ab" begins with "a", but its second
    // character is "b", so it is not below "a".
    return path.size() == ancestor.size() || path[ancestor.size()] == '/';
}

bool RtTree::IsInfo(std::string_view path)
{
    return IsAtOrBelow(path, ".info");
}

std::string RtTree::LastKey(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool RtTree::IsValidKey(std::string_view key)
{
    // The one key allowed to contain a dot; Clean still refuses it inside values.
    if (key == ".info") return true;
    if (key.empty() || key.size() > maxKeyBytes) return false;
    for (char ch : key)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '.' || ch == '$' || ch == '#' || ch == '[' || ch == ']' ||
            ch == '/')
            return false;
    }
    return IsValidUtf8(key);
}

std::optional<engine::Json> RtTree::Clean(const engine::Json& value, std::string* error)
{
    return CleanAt(value, 0, error);
}

// Integer keys come before all others and sort by number; the rest sort by bytes. So "-3", "2",
// "10", "007", "a" is in order, as "007" does not count as an integer.
int RtTree::CompareKeys(std::string_view a, std::string_view b)
{
    const auto x = IntegerKey(a);
    const auto y = IntegerKey(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    if (x) return -1;
    if (y) return 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int RtTree::CompareValues(const engine::Json& a, const engine::Json& b)
{
    const int ra = TypeRank(a);
    const int rb = TypeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) return CompareNumbers(a, b);
    if (ra == 4)
    {
        const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Two maps compare as equal, as do two nulls or two equal booleans; CompareInQuery then
    // decides by key.
    return 0;
}

// Gives the value a child is sorted and bounded by. A null stands for a missing path, so such
// children come first; in key order it is only a filler, as the comparisons there look at keys
// alone.
engine::Json RtTree::OrderValue(const engine::Json& child, const RtQuery& query)
{
    const engine::Json* at = &child;
    if (query.order == RtQuery::Order::Key) return engine::Json();
    if (query.order == RtQuery::Order::Child)
    {
        std::size_t start = 0;
        const std::string& path = query.orderChild;
        while (start < path.size())
        {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            if (end > start)
            {
                if (!at->is_object()) return engine::Json();
                auto it = at->find(path.substr(start, end - start));
                if (it == at->end()) return engine::Json();
                at = &*it;
            }
            start = end + 1;
        }
    }
    // Maps rank equal whatever they contain, so an empty one serves and saves copying the subtree
    // for each child.
    return at->is_object() ? engine::Json::object() : *at;
}

int RtTree::CompareInQuery(const engine::Json& orderA, std::string_view keyA, const engine::Json& orderB,
                           std::string_view keyB, const RtQuery& query)
{
    if (query.order != RtQuery::Order::Key)
    {
        const int c = CompareValues(orderA, orderB);
        if (c != 0) return c;
    }
    // Ties are settled by key. Keys in a map are unique, so children with equal values still have
    // a fixed order, and which of them fall inside a limit does not depend on the sort.
    return CompareKeys(keyA, keyB);
}

bool RtTree::InBounds(const engine::Json& order, std::string_view key, const RtQuery& query)
{
    auto bound = [&](const engine::Json& limit)
    {
        // A bound that is not a string is compared by its JSON text: the number 5 becomes "5" and
        // then counts as the integer key 5.
        if (query.order == RtQuery::Order::Key)
            return CompareKeys(key, limit.is_string() ? limit.get_ref<const std::string&>() : limit.dump());
        return CompareValues(order, limit);
    };
    // Both ends are included: with startAt 10 and endAt 20, the values 10 and 20 stay in.
    if (query.startAt && bound(*query.startAt) < 0) return false;
    if (query.endAt && bound(*query.endAt) > 0) return false;
    return true;
}

// Equal values give equal digests, whatever the order of map members, but equal digests do not
// prove equal values. std::hash may differ between programs and runs, so a digest should not be
// stored or sent elsewhere.
std::uint64_t RtTree::Digest(const engine::Json& value)
{
    auto mix = [](std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    };
    auto text = [&](std::string_view s, std::uint64_t tag)
    { return mix(std::hash<std::string_view>()(s) ^ tag); };
    std::uint64_t digest = 0;
    switch (value.type())
    {
    case engine::Json::value_t::null:
        return 0;
    case engine::Json::value_t::boolean:
        digest = value.get<bool>() ? 2 : 1;
        break;
    case engine::Json::value_t::number_integer:
    case engine::Json::value_t::number_unsigned:
    case engine::Json::value_t::number_float:
    {
        // An integer a double holds exactly digests as that double, as CompareValues sees them equal.
        const double asDouble = value.get<double>();
        // So 5 and 5.0 digest alike, while 9007199254740993 changes when made a double and takes
        // the other branch. The size limit comes first because casting a double beyond the int64
        // range is undefined.
        if (value.is_number_float() ||
            (std::abs(asDouble) < 9.2e18 && static_cast<std::int64_t>(asDouble) == value.get<std::int64_t>()))
            digest = mix(std::bit_cast<std::uint64_t>(asDouble == 0.0 ? 0.0 : asDouble) ^ 0x3000);
        else
            digest = mix(static_cast<std::uint64_t>(value.get<std::int64_t>()) ^ 0x3100);
        break;
    }
    case engine::Json::value_t::string:
        digest = text(value.get_ref<const std::string&>(), 0x4000);
        break;
    default:
    {
        // Members in any order: a sum of each member's digest.
        digest = 0x5000;
        if (value.is_object())
        {
            for (auto it = value.begin(); it != value.end(); ++it)
                digest += mix(text(it.key(), 0x5100) ^ (Digest(it.value()) * 0x9e3779b97f4a7c15ULL));
        }
        else
        {
            std::uint64_t index = 0;
            for (const engine::Json& item : value)
                digest += mix(mix(++index) ^ Digest(item));
        }
        digest = mix(digest);
        break;
    }
    }
    // Zero is kept for null, so a value that exists never digests as a missing one.
    return digest == 0 ? 1 : digest;
}

// Returns pointers to the keys and values inside node, so node must outlive the result and stay
// unchanged while it is used.
std::vector<RtTree::Child> RtTree::Window(const engine::Json& node, const RtQuery& query)
{
    struct Item
    {
        Child child;
        engine::Json order;
    };
    if (!node.is_object()) return {};
    std::vector<Item> items;
    items.reserve(node.size());
    for (auto it = node.begin(); it != node.end(); ++it)
    {
        // Worked out once for each child, so that sorting does not walk the orderChild path again
        // at each comparison. The bounds apply before the limits, which therefore count only
        // children inside them.
        engine::Json order = OrderValue(it.value(), query);
        if (InBounds(order, it.key(), query))
            items.push_back(Item{Child{&it.key(), &it.value()}, std::move(order)});
    }
    auto less = [&](const Item& a, const Item& b)
    { return CompareInQuery(a.order, *a.child.key, b.order, *b.child.key, query) < 0; };
    // Only the window needs sorting: the first or last n are picked out first.
    const std::size_t first = static_cast<std::size_t>(std::max(query.limitToFirst, 0));
    const std::size_t last = static_cast<std::size_t>(std::max(query.limitToLast, 0));
    auto begin = items.begin();
    auto end = items.end();
    if (first > 0 && items.size() > first)
    {
        // With 100 children and a limit of 3, this puts the three smallest at positions 0 to 2 in
        // no set order, and the sort below handles only those.
        std::nth_element(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first - 1), items.end(),
                         less);
        end = items.begin() + static_cast<std::ptrdiff_t>(first);
    }
    else if (last > 0 && items.size() > last)
    {
        // With 100 children and a limit of 3, begin is position 97 and the three greatest end up
        // from there on. They are still returned in ascending order.
        begin = items.end() - static_cast<std::ptrdiff_t>(last);
        std::nth_element(items.begin(), begin, items.end(), less);
    }
    std::sort(begin, end, less);
    std::vector<Child> children;
    children.reserve(static_cast<std::size_t>(end - begin));
    for (auto it = begin; it != end; ++it)
        children.push_back(it->child);
    return children;
}

} // namespace pelluvia
