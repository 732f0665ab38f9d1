#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// A JSON document read for one pass of a reader, kept flat: every value is one node of one
// vector, the members of an object and the elements of a list linked in document order, every
// text in one pool. nlohmann's SAX parser fills it, so a large document (a skeleton's meshes and
// keys run to thousands of numbers) costs a few allocations instead of one per value, and goes
// away with one free.
//
// As the library's ordered objects do, a repeated member name keeps the first one's place and
// the last one's value. Documents nested deeper than JsonUtil::MaxDepth are refused.
class SkeletonDocument final
{
    struct Node;

public:
    // One value of the document, or none (a missing member): a none value is null, has no
    // members and finds nothing. Valid while its document lives.
    class Value final
    {
    public:
        class Iterator final
        {
        public:
            Value operator*() const { return {document, index}; }
            Iterator& operator++();
            bool operator!=(const Iterator& other) const { return index != other.index; }

        private:
            friend class Value;
            Iterator(const SkeletonDocument* d, std::uint32_t i) : document(d), index(i) {}
            const SkeletonDocument* document;
            std::uint32_t index;
        };

        Value() = default;
        explicit operator bool() const { return document != nullptr; }

        bool IsNull() const;
        bool IsNumber() const;
        bool IsInteger() const;
        bool IsString() const;
        bool IsObject() const;
        bool IsArray() const;

        // A number converted as static_cast converts it; 0 for anything else.
        float Float() const;
        long long Integer() const;
        // A text's characters; empty for anything else.
        std::string_view Text() const;
        // The member's name, for a value inside an object.
        std::string_view Key() const;

        // The member `key` of an object (the null ones included), or none.
        Value Find(std::string_view key) const;
        // Members of an object or elements of a list.
        std::size_t Size() const;
        bool Empty() const { return Size() == 0; }
        Iterator begin() const;
        Iterator end() const { return {document, none}; }

    private:
        friend class SkeletonDocument;
        Value(const SkeletonDocument* d, std::uint32_t i) : document(i == none ? nullptr : d), index(i) {}
        const Node& Get() const;

        const SkeletonDocument* document = nullptr;
        std::uint32_t index = none;
    };

    // Null with the parser's reason in `error` for text that is not JSON or nests too deep.
    static std::unique_ptr<SkeletonDocument> Parse(std::string_view json, std::string& error);

    Value Root() const { return {this, nodes.empty() ? none : 0u}; }

private:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    struct Node
    {
        enum class Kind : std::uint8_t
        {
            Null,
            Boolean,
            Integer,
            Unsigned,
            Float,
            String,
            Object,
            Array,
        };
        Kind kind = Kind::Null;
        std::int64_t integer = 0;
        std::uint64_t unsignedInteger = 0;
        double floating = 0.0;
        // The text of a string, and the name of an object's member, in the pool.
        std::uint32_t text = 0;
        std::uint32_t textSize = 0;
        std::uint32_t key = 0;
        std::uint32_t keySize = 0;
        // Members or elements, and the next member or element of the node's parent.
        std::uint32_t first = none;
        std::uint32_t last = none;
        std::uint32_t next = none;
        std::uint32_t count = 0;
    };
    class Builder;

    std::string_view PoolText(std::uint32_t at, std::uint32_t size) const { return {pool.data() + at, size}; }

    std::vector<Node> nodes;
    std::string pool;
};

} // namespace engine
