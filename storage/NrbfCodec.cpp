/*
 * Turns integer lists and byte arrays into the store's record stream and back. An encoder drives a
 * Writer, which appends to a growing buffer; a decoder drives a Reader, a bounds-checked cursor
 * whose calls return false when bytes run out or differ from what is expected. The decoders chain
 * these calls with ||, so they run in stream order and the first failure ends the decoding.
 * Encoder and decoder of a shape must be changed together, since the decoder expects the fields in
 * exactly the order written.
 */
#include "storage/NrbfCodec.h"

#include <string>
#include <string_view>

namespace pelluvia
{

namespace
{

// Record types and enumerations of the format that the two shapes use.
constexpr std::uint8_t SerializedStreamHeader = 0;
constexpr std::uint8_t SystemClassWithMembersAndTypes = 4;
constexpr std::uint8_t MemberReference = 9;
constexpr std::uint8_t MessageEnd = 11;
constexpr std::uint8_t ArraySinglePrimitive = 15;
constexpr std::uint8_t BinaryTypePrimitive = 0;
constexpr std::uint8_t BinaryTypePrimitiveArray = 7;
constexpr std::uint8_t PrimitiveByte = 2;
constexpr std::uint8_t PrimitiveInt32 = 8;

// Written in full by the encoder. The decoder compares only the shorter prefix below, so a list
// that names another version, culture or key token is still accepted.
constexpr std::string_view listClassName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, "
    "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view listClassPrefix = "System.Collections.Generic.List`1[[System.Int32, mscorlib";
// The order matters: it is written as it stands, and the types and values that follow are in the
// same order.
constexpr std::string_view memberNames[] = {"_items", "_size", "_version"};

// Refuse absurd lengths before allocating.
constexpr std::int32_t maxElements = 1 << 26;

class Writer
{
public:
    void Byte(std::uint8_t v) { out.push_back(v); }
    void Int32(std::int32_t v)
    {
        // Goes through unsigned so that the shifts are well defined for negatives. Lowest byte
        // first: 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    void String(std::string_view s)
    {
        // The length goes first, seven bits per byte, low bits first, with the top bit set while
        // more follow. Length 200 gives C8 01: 200 & 7F is 48, plus 80, then the remaining 1. The
        // do loop writes a single 00 for an empty string.
        auto length = static_cast<std::uint32_t>(s.size());
        do
        {
            std::uint8_t part = length & 0x7F;
            length >>= 7;
            if (length != 0) part |= 0x80;
            out.push_back(part);
        } while (length != 0);
        out.insert(out.end(), s.begin(), s.end());
    }
    // Takes 17 bytes: the record type and four integers. Root id 1 is the id that both encoders
    // give their main object.
    void Header()
    {
        Byte(SerializedStreamHeader);
        Int32(1);  // root id
        Int32(-1); // header id
        Int32(1);  // major version
        Int32(0);  // minor version
    }
    std::vector<std::uint8_t> out;
};

// Keeps pos at or below bytes.size(), so the subtractions in the length checks cannot wrap. It
// only views the data, which must outlive it.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> data) : bytes(data) {}

    bool Byte(std::uint8_t& v)
    {
        if (pos >= bytes.size()) return false;
        v = bytes[pos++];
        return true;
    }
    bool Expect(std::uint8_t expected)
    {
        std::uint8_t v = 0;
        return Byte(v) && v == expected;
    }
    bool Int32(std::int32_t& v)
    {
        if (bytes.size() - pos < 4) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(bytes[pos + i]) << (8 * i);
        pos += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool ExpectInt32(std::int32_t expected)
    {
        std::int32_t v = 0;
        return Int32(v) && v == expected;
    }
    bool String(std::string& s)
    {
        std::uint32_t length = 0;
        // Reads at most five length bytes; a fifth one that still announces another is refused.
        for (int i = 0; i < 5; ++i)
        {
            std::uint8_t part = 0;
            if (!Byte(part)) return false;
            length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * i);
            if ((part & 0x80) == 0) break;
            if (i == 4) return false;
        }
        // Checked before the copy, so an overlong length neither reads past the end nor allocates.
        if (bytes.size() - pos < length) return false;
        s.assign(reinterpret_cast<const char*>(bytes.data() + pos), length);
        pos += length;
        return true;
    }
    bool Header()
    {
        return Expect(SerializedStreamHeader) && ExpectInt32(1) && ExpectInt32(-1) && ExpectInt32(1) &&
               ExpectInt32(0);
    }
    bool Skip(std::size_t n)
    {
        if (bytes.size() - pos < n) return false;
        pos += n;
        return true;
    }
    std::size_t Position() const { return pos; }
    bool AtEnd() const { return pos == bytes.size(); }
    std::span<const std::uint8_t> Data() const { return bytes; }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

} // namespace

// Writes two records: the list, whose "_items" is only a reference to id 2, and then the array
// with that id. The count appears twice, as "_size" and as the array length. Keep it within
// maxElements, the most that DecodeInt32List accepts.
std::vector<std::uint8_t> NrbfCodec::EncodeInt32List(std::span<const std::int32_t> values)
{
    Writer w;
    w.Header();
    w.Byte(SystemClassWithMembersAndTypes);
    w.Int32(1); // object id of the list
    w.String(listClassName);
    w.Int32(3);
    for (std::string_view name : memberNames)
        w.String(name);
    w.Byte(BinaryTypePrimitiveArray);
    w.Byte(BinaryTypePrimitive);
    w.Byte(BinaryTypePrimitive);
    // One element type for the array and one for each of the two plain integers, after the three
    // member kinds.
    for (int i = 0; i < 3; ++i)
        w.Byte(PrimitiveInt32);
    w.Byte(MemberReference);
    w.Int32(2); // the items array
    w.Int32(static_cast<std::int32_t>(values.size()));
    w.Int32(0); // version
    w.Byte(ArraySinglePrimitive);
    w.Int32(2);
    w.Int32(static_cast<std::int32_t>(values.size()));
    w.Byte(PrimitiveInt32);
    for (std::int32_t v : values)
        w.Int32(v);
    w.Byte(MessageEnd);
    // The move is needed because out is a member, not a local variable, and would otherwise be
    // copied.
    return std::move(w.out);
}

std::optional<std::vector<std::int32_t>> NrbfCodec::DecodeInt32List(std::span<const std::uint8_t> bytes)
{
    Reader r(bytes);
    std::string className;
    std::int32_t listId = 0;
    std::int32_t memberCount = 0;
    if (!r.Header() || !r.Expect(SystemClassWithMembersAndTypes) || !r.Int32(listId) ||
        !r.String(className) || className.rfind(listClassPrefix, 0) != 0 || !r.Int32(memberCount) ||
        memberCount != 3)
        return std::nullopt;
    for (std::string_view expected : memberNames)
    {
        std::string name;
        if (!r.String(name) || name != expected) return std::nullopt;
    }
    if (!r.Expect(BinaryTypePrimitiveArray) || !r.Expect(BinaryTypePrimitive) ||
        !r.Expect(BinaryTypePrimitive))
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!r.Expect(PrimitiveInt32)) return std::nullopt;
    std::int32_t itemsId = 0;
    std::int32_t size = 0;
    std::int32_t version = 0;
    // The ids may be any numbers, but the array's must differ from the list's and match the
    // reference. The version is read only to get past it.
    if (!r.Expect(MemberReference) || !r.Int32(itemsId) || itemsId == listId || !r.Int32(size) ||
        !r.Int32(version))
        return std::nullopt;
    std::int32_t arrayId = 0;
    std::int32_t capacity = 0;
    // All length checks come before the reserve below, so a bad count cannot trigger a huge
    // allocation.
    if (!r.Expect(ArraySinglePrimitive) || !r.Int32(arrayId) || arrayId != itemsId || !r.Int32(capacity) ||
        capacity < 0 || capacity > maxElements || size < 0 || size > capacity || !r.Expect(PrimitiveInt32))
        return std::nullopt;
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(size));
    // The array may have spare room behind the list's end. With capacity 8 and size 5 all 8
    // integers are read, to reach the end record, and the first 5 are kept.
    for (std::int32_t i = 0; i < capacity; ++i)
    {
        std::int32_t v = 0;
        if (!r.Int32(v)) return std::nullopt;
        if (i < size) values.push_back(v);
    }
    if (!r.Expect(MessageEnd) || !r.AtEnd()) return std::nullopt;
    return values;
}

// A single array record, itself the root object, so there is no reference. The result is 28 bytes
// longer than the data: 3 bytes give 31.
std::vector<std::uint8_t> NrbfCodec::EncodeByteArray(std::span<const std::uint8_t> values)
{
    Writer w;
    w.Header();
    w.Byte(ArraySinglePrimitive);
    w.Int32(1);
    w.Int32(static_cast<std::int32_t>(values.size()));
    w.Byte(PrimitiveByte);
    w.out.insert(w.out.end(), values.begin(), values.end());
    w.Byte(MessageEnd);
    return std::move(w.out);
}

std::optional<std::vector<std::uint8_t>> NrbfCodec::DecodeByteArray(std::span<const std::uint8_t> bytes)
{
    Reader r(bytes);
    std::int32_t length = 0;
    // A negative length must be refused before the cast to size_t, where it would turn into a huge
    // number.
    if (!r.Header() || !r.Expect(ArraySinglePrimitive) || !r.ExpectInt32(1) || !r.Int32(length) ||
        length < 0 || !r.Expect(PrimitiveByte))
        return std::nullopt;
    const std::size_t start = r.Position();
    // Steps over the data and checks the ending first; the bytes are copied only once the whole
    // stream has proved valid.
    if (!r.Skip(static_cast<std::size_t>(length)) || !r.Expect(MessageEnd) || !r.AtEnd()) return std::nullopt;
    const auto data = r.Data().subspan(start, static_cast<std::size_t>(length));
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

} // namespace pelluvia
