#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace test
{

// Files that readers must refuse or survive, written on demand so that none is committed.
// Each function writes one file into `folder` (created when missing; a file of the same name
// is replaced) and returns its path; it throws std::runtime_error when the file cannot be
// written. Sizes are in bytes; MiB and GiB are 2^20 and 2^30 bytes. Every ZIP is a plain
// (not ZIP64) archive whose entries are dated 2025-01-01 and carry correct CRCs and sizes.

// "zip-bomb.zip": one deflated entry "zeros.bin" of `expandedBytes` zero bytes, compressed at
// about 1/1032 (the most deflate allows), so 1 GiB takes about 1 MiB. The compressed data is
// built directly, without compressing: a few milliseconds, and about 1 MiB of memory.
std::filesystem::path WriteZipBomb(const std::filesystem::path& folder,
                                   std::uint32_t expandedBytes = 1u << 30);

// The size of each entry of WriteManyEntriesZip: 1 MiB of lowercase letters and spaces.
inline constexpr std::uint32_t manyEntriesEntryBytes = 1u << 20;

// "many-entries.zip": `entries` deflated entries "text-000.txt", "text-001.txt", ... of the same
// manyEntriesEntryBytes of text, each compressed at a ratio of about 53, so the default 600
// entries expand to 600 MiB from an archive of about 11 MiB.
std::filesystem::path WriteManyEntriesZip(const std::filesystem::path& folder, int entries = 600);

// "duplicate-names.zip": two stored entries both named "lesson.json", holding "first" and
// then "second".
std::filesystem::path WriteDuplicateNameZip(const std::filesystem::path& folder);

// "symlink.zip": a stored file "readme.txt", then a Unix symbolic link entry "link" (mode
// 0120777) whose target is "../../outside".
std::filesystem::path WriteSymlinkZip(const std::filesystem::path& folder);

enum class HugeTitleDocument
{
    // "huge-title-lesson.json": a lesson document with one "dummy" task.
    Lesson,
    // "huge-title-catalogue.json": a catalogue (icons, additional_data) of one lesson entry.
    Catalogue,
};

// A well-formed document whose (lesson's) "title" is `titleBytes` letters "a" (64 MiB by
// default, so the file is a little larger). Written in pieces of 1 MiB.
std::filesystem::path WriteHugeTitleJson(const std::filesystem::path& folder, HugeTitleDocument document,
                                         std::size_t titleBytes = std::size_t{64} << 20);

// "wide-app-texts.tsv": an app-texts table whose header has `columns` cells,
// "language_short_id" and the codes "l1", "l2", ..., and one row "OK" with a text in every
// column.
std::filesystem::path WriteWideAppTexts(const std::filesystem::path& folder, int columns = 200000);

// "oversized-numbers-lesson.json": a lesson document whose "number" and whose one "dummy"
// task's "id" are `number`, written as given (by default 2^31, one past the largest int).
std::filesystem::path WriteOversizedNumbersLesson(const std::filesystem::path& folder,
                                                  std::string_view number = "2147483648");

enum class ImageFormat
{
    Png,
    Jpeg,
};

// "undecodable-<bytes>.png" or ".jpg": exactly `bytes` bytes that begin as a picture of that
// format and fail to decode. PNG: the signature, a 1 x 1 header and an image-data chunk whose
// data is no zlib stream (chunk CRCs correct). JPEG: start of image, a comment as padding and
// a frame of width and height 0 (then zero bytes up to `bytes`). A size too small for that
// layout gets its first `bytes` bytes, so 10 bytes is a truncated header in both formats.
std::filesystem::path WriteUndecodableImage(const std::filesystem::path& folder, ImageFormat format,
                                            std::size_t bytes);

} // namespace test
