#include "tests/support/HostileInputs.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test
{
namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t crcPolynomial = 0xEDB88320u; // CRC-32 of ZIP and PNG, reflected

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = []
    {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ ((value & 1u) ? crcPolynomial : 0u);
            entries[i] = value;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Crc32(const Bytes& data)
{
    return Crc32(data.data(), data.size());
}

// The CRC register step over zero bits is linear over GF(2): a matrix as its 32 columns.
using Gf2Matrix = std::array<std::uint32_t, 32>;

std::uint32_t Times(const Gf2Matrix& matrix, std::uint32_t vector)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; vector != 0; ++i, vector >>= 1)
        if (vector & 1u) sum ^= matrix[i];
    return sum;
}

Gf2Matrix Squared(const Gf2Matrix& matrix)
{
    Gf2Matrix square{};
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = Times(matrix, matrix[i]);
    return square;
}

// The CRC-32 of `count` zero bytes in O(log count), so a bomb's CRC costs no pass over it.
std::uint32_t Crc32OfZeros(std::uint64_t count)
{
    Gf2Matrix step{};
    step[0] = crcPolynomial;
    for (std::size_t i = 1; i < step.size(); ++i)
        step[i] = 1u << (i - 1);
    step = Squared(Squared(Squared(step))); // one zero bit -> one zero byte
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; count != 0; count >>= 1, step = Squared(step))
        if (count & 1u) crc = Times(step, crc);
    return ~crc;
}

// A deflate bit stream: fields go least significant bit first, Huffman codes most first.
class BitWriter final
{
public:
    void Bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            Bit((value >> i) & 1u);
    }
    void Code(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bit((code >> i) & 1u);
    }
    void ZeroBits(std::uint64_t count)
    {
        for (; count != 0 && used != 0; --count)
            Bit(0);
        bytes.insert(bytes.end(), count / 8, 0);
        for (count %= 8; count != 0; --count)
            Bit(0);
    }
    // Pads the last byte with zero bits.
    Bytes Finish()
    {
        if (used != 0) bytes.push_back(pending);
        used = 0;
        pending = 0;
        return std::move(bytes);
    }

private:
    void Bit(std::uint32_t bit)
    {
        pending = static_cast<std::uint8_t>(pending | (bit << used));
        if (++used == 8)
        {
            bytes.push_back(pending);
            used = 0;
            pending = 0;
        }
    }

    Bytes bytes;
    std::uint8_t pending = 0;
    int used = 0;
};

constexpr std::uint32_t maxMatch = 258;

// One dynamic-Huffman block whose literal/length code has only literal 0 ("10"), end of block
// ("11") and length 258 ("0"), and whose distance code has only distance 1 ("0"): after one
// literal 0, every 258 zero bytes cost two zero bits.
Bytes DeflatedZeros(std::uint32_t count)
{
    BitWriter out;
    out.Bits(1, 1);  // last block
    out.Bits(2, 2);  // dynamic Huffman codes
    out.Bits(29, 5); // 286 literal/length codes, up to length 258's
    out.Bits(0, 5);  // 1 distance code
    out.Bits(14, 4); // 18 code length code lengths, in the format's order:
    constexpr std::array<std::uint32_t, 18> lengthCodeLengths = {0, 0, 1, 0, 0, 0, 0, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 2, 0, 2};
    for (std::uint32_t length : lengthCodeLengths)
        out.Bits(length, 3);
    // Code length codes: 18 (a run of zeros) "0", 1 "10", 2 "11".
    const auto zeroRun = [&out](std::uint32_t run)
    {
        out.Code(0, 1);
        out.Bits(run - 11, 7);
    };
    out.Code(3, 2); // literal 0: length 2
    zeroRun(138);   // literals 1 to 255 unused
    zeroRun(117);
    out.Code(3, 2); // end of block: length 2
    zeroRun(28);    // lengths 3 to 257 unused
    out.Code(2, 2); // length 258: length 1
    out.Code(2, 2); // distance 1: length 1

    if (count != 0)
    {
        out.Code(2, 2);
        const std::uint32_t matches = (count - 1) / maxMatch;
        out.ZeroBits(std::uint64_t{matches} * 2);
        for (std::uint32_t i = 0; i < (count - 1) % maxMatch; ++i)
            out.Code(2, 2);
    }
    out.Code(3, 2);
    return out.Finish();
}

// A fixed-Huffman block of lowercase letters and spaces: 1024 literals, then repeatedly two
// literals and a copy of 258 bytes from 513 to 1024 back, 37 bits for 260 bytes. `text` gets
// what the block expands to.
Bytes DeflatedText(std::uint32_t size, Bytes& text)
{
    BitWriter out;
    out.Bits(1, 1); // last block
    out.Bits(1, 2); // fixed Huffman codes
    std::uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    constexpr std::string_view letters = "etaoinshrdlucmfwypvbgkqjxz     ";
    const auto literal = [&]
    {
        const auto letter = static_cast<std::uint8_t>(letters[next() % letters.size()]);
        text.push_back(letter);
        out.Code(0x30u + letter, 8); // literals 0 to 143 are 8-bit codes from 0x30
    };
    text.clear();
    text.reserve(size);
    while (text.size() < size && text.size() < 1024)
        literal();
    while (size - text.size() >= maxMatch + 2)
    {
        literal();
        literal();
        const std::uint32_t distance = 513 + next() % 512;
        out.Code(0xC5, 8); // length 258 (code 285)
        const bool far = distance >= 769;
        out.Code(far ? 19 : 18, 5);
        out.Bits(distance - (far ? 769 : 513), 8);
        for (std::uint32_t i = 0; i < maxMatch; ++i)
        {
            const std::uint8_t copied = text[text.size() - distance];
            text.push_back(copied);
        }
    }
    while (text.size() < size)
        literal();
    out.Code(0, 7); // end of block
    return out.Finish();
}

std::ofstream Create(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) throw std::runtime_error("cannot create " + file.string());
    return stream;
}

void Close(std::ofstream& stream, const fs::path& file)
{
    stream.close();
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

void Put(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutBigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Write(std::ofstream& stream, const Bytes& bytes)
{
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

constexpr std::uint16_t stored = 0;
constexpr std::uint16_t deflated = 8;
constexpr std::uint32_t regularFileMode = 0100644;
constexpr std::uint32_t symlinkMode = 0120777;

struct ZipEntry
{
    std::string name;
    std::uint16_t method = stored;
    const Bytes* data = nullptr; // as stored in the archive
    std::uint32_t crc = 0;       // of the expanded data
    std::uint32_t expandedSize = 0;
    std::uint32_t mode = regularFileMode;
};

ZipEntry StoredEntry(std::string name, const Bytes& data, std::uint32_t mode = regularFileMode)
{
    return {std::move(name), stored, &data, Crc32(data), static_cast<std::uint32_t>(data.size()), mode};
}

// The header fields local and central headers share, from "version needed" to the name length.
void PutCommonFields(Bytes& out, const ZipEntry& entry)
{
    constexpr std::uint32_t dosTime = 0;
    constexpr std::uint32_t dosDate = ((2025 - 1980) << 9) | (1 << 5) | 1;
    Put(out, 20, 2); // version needed: 2.0
    Put(out, 0, 2);  // flags
    Put(out, entry.method, 2);
    Put(out, dosTime, 2);
    Put(out, dosDate, 2);
    Put(out, entry.crc, 4);
    Put(out, static_cast<std::uint32_t>(entry.data->size()), 4);
    Put(out, entry.expandedSize, 4);
    Put(out, static_cast<std::uint32_t>(entry.name.size()), 2);
    Put(out, 0, 2); // extra field length
}

// Writes the entries in order, names as given (duplicates too), with Unix modes.
fs::path WriteZip(const fs::path& file, const std::vector<ZipEntry>& entries)
{
    std::ofstream stream = Create(file);
    Bytes central;
    std::uint32_t offset = 0;
    for (const ZipEntry& entry : entries)
    {
        Bytes local;
        Put(local, 0x04034B50, 4);
        PutCommonFields(local, entry);
        local.insert(local.end(), entry.name.begin(), entry.name.end());
        Write(stream, local);
        Write(stream, *entry.data);

        Put(central, 0x02014B50, 4);
        Put(central, (3 << 8) | 20, 2); // made by Unix, 2.0: the external attributes hold a mode
        PutCommonFields(central, entry);
        Put(central, 0, 2); // comment length
        Put(central, 0, 2); // disk
        Put(central, 0, 2); // internal attributes
        Put(central, entry.mode << 16, 4);
        Put(central, offset, 4);
        central.insert(central.end(), entry.name.begin(), entry.name.end());
        offset += static_cast<std::uint32_t>(local.size() + entry.data->size());
    }
    Bytes end;
    Put(end, 0x06054B50, 4);
    Put(end, 0, 4); // this disk and the central directory's
    Put(end, static_cast<std::uint32_t>(entries.size()), 2);
    Put(end, static_cast<std::uint32_t>(entries.size()), 2);
    Put(end, static_cast<std::uint32_t>(central.size()), 4);
    Put(end, offset, 4);
    Put(end, 0, 2); // comment length
    Write(stream, central);
    Write(stream, end);
    Close(stream, file);
    return file;
}

void PutPngChunk(Bytes& out, std::string_view type, const Bytes& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed = BytesOf(type);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed));
}

constexpr std::size_t pngChunkOverhead = 12; // length, type, CRC

Bytes UndecodablePng(std::size_t size)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, 1);                      // width
    PutBigEndian(header, 1);                      // height
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    PutPngChunk(png, "IHDR", header);
    // 0xFF 0xFF fails a zlib header's check bits.
    const std::size_t dataSize =
        size > png.size() + pngChunkOverhead ? size - png.size() - pngChunkOverhead : 1;
    PutPngChunk(png, "IDAT", Bytes(dataSize, 0xFF));
    return png;
}

Bytes UndecodableJpeg(std::size_t size)
{
    constexpr std::size_t frameSize = 19; // SOF0 of 3 components
    constexpr std::size_t commentOverhead = 4;
    Bytes jpeg = {0xFF, 0xD8};
    if (size >= jpeg.size() + commentOverhead + frameSize)
    {
        const std::size_t padding = size - jpeg.size() - commentOverhead - frameSize;
        jpeg.insert(jpeg.end(), {0xFF, 0xFE});
        jpeg.push_back(static_cast<std::uint8_t>((padding + 2) >> 8));
        jpeg.push_back(static_cast<std::uint8_t>(padding + 2));
        jpeg.insert(jpeg.end(), padding, ' ');
    }
    // Baseline frame, 8 bits, height 0, width 0, three components.
    jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x11, 8, 0, 0, 0, 0, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return jpeg;
}

} // namespace

fs::path WriteZipBomb(const fs::path& folder, std::uint32_t expandedBytes)
{
    const Bytes data = DeflatedZeros(expandedBytes);
    return WriteZip(folder / "zip-bomb.zip",
                    {{"zeros.bin", deflated, &data, Crc32OfZeros(expandedBytes), expandedBytes}});
}

fs::path WriteManyEntriesZip(const fs::path& folder, int entries)
{
    Bytes text;
    const Bytes data = DeflatedText(manyEntriesEntryBytes, text);
    const std::uint32_t crc = Crc32(text);
    std::vector<ZipEntry> list;
    for (int i = 0; i < entries; ++i)
    {
        std::string number = std::to_string(i);
        number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
        list.push_back({"text-" + number + ".txt", deflated, &data, crc, manyEntriesEntryBytes});
    }
    return WriteZip(folder / "many-entries.zip", list);
}

fs::path WriteDuplicateNameZip(const fs::path& folder)
{
    const Bytes first = BytesOf("first");
    const Bytes second = BytesOf("second");
    return WriteZip(folder / "duplicate-names.zip",
                    {StoredEntry("lesson.json", first), StoredEntry("lesson.json", second)});
}

fs::path WriteSymlinkZip(const fs::path& folder)
{
    const Bytes readme = BytesOf("a file beside the link\n");
    const Bytes target = BytesOf("../../outside");
    return WriteZip(folder / "symlink.zip",
                    {StoredEntry("readme.txt", readme), StoredEntry("link", target, symlinkMode)});
}

fs::path WriteHugeTitleJson(const fs::path& folder, HugeTitleDocument document, std::size_t titleBytes)
{
    const bool lesson = document == HugeTitleDocument::Lesson;
    const fs::path file = folder / (lesson ? "huge-title-lesson.json" : "huge-title-catalogue.json");
    std::ofstream stream = Create(file);
    stream << (lesson ? R"({"ts": 1735689600, "title": ")"
                      : R"({"icons": {"paths": {"raster": {"128": "/lessons/icons/level1/raster/128/"}}}, )"
                        R"("additional_data": {}, "lessons": [{"number": 101, )"
                        R"("url": "/lessons/json/en-us/lesson-101.json", "ts": "1735689600", "title": ")");
    const std::string piece(std::size_t{1} << 20, 'a');
    for (std::size_t left = titleBytes; left != 0;)
    {
        const std::size_t count = std::min(left, piece.size());
        stream.write(piece.data(), static_cast<std::streamsize>(count));
        left -= count;
    }
    stream << (lesson ? R"(", "tasks": [{"id": 1, "type": "dummy", "points": 1, "data": {}}]})" : R"("}]})")
           << "\n";
    Close(stream, file);
    return file;
}

fs::path WriteWideAppTexts(const fs::path& folder, int columns)
{
    const fs::path file = folder / "wide-app-texts.tsv";
    std::string header = "language_short_id";
    std::string row = "OK";
    for (int i = 1; i < columns; ++i)
    {
        header += "\tl" + std::to_string(i);
        row += "\tok";
    }
    std::ofstream stream = Create(file);
    stream << header << "\n" << row << "\n";
    Close(stream, file);
    return file;
}

fs::path WriteOversizedNumbersLesson(const fs::path& folder, std::string_view number)
{
    const fs::path file = folder / "oversized-numbers-lesson.json";
    std::ofstream stream = Create(file);
    stream << R"({"number": )" << number << R"(, "ts": 1735689600, "title": "Numbers", "tasks": [{"id": )"
           << number << R"(, "type": "dummy", "points": 1, "data": {}}]})"
           << "\n";
    Close(stream, file);
    return file;
}

fs::path WriteUndecodableImage(const fs::path& folder, ImageFormat format, std::size_t bytes)
{
    const bool png = format == ImageFormat::Png;
    Bytes data = png ? UndecodablePng(bytes) : UndecodableJpeg(bytes);
    data.resize(bytes, 0);
    const fs::path file = folder / ("undecodable-" + std::to_string(bytes) + (png ? ".png" : ".jpg"));
    std::ofstream stream = Create(file);
    Write(stream, data);
    Close(stream, file);
    return file;
}

} // namespace test
