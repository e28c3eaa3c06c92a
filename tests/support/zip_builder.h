// A small ZIP writer for tests: well-formed archives, and archives with
// exactly the defect a test needs (wrong CRC, wrong size, shared data, ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziptest {

struct Item {
  std::string name{};
  std::string content{};          // uncompressed
  std::uint16_t method = 8;       // 0 stored, 8 deflate, others written stored as is
  std::uint16_t flags = 0;        // extra general-purpose bits (encryption, UTF-8)
  bool descriptor = false;        // sizes and CRC follow the data (bit 3)
  bool zip64 = false;             // 32-bit fields hold markers; values in ZIP64 extras
  std::uint16_t madeBy = 0x031E;  // Unix, version 3.0
  std::uint32_t externalAttributes = 0100644u << 16;
  std::optional<std::uint32_t> crc{};           // declared CRC instead of the real one
  std::optional<std::uint64_t> declaredSize{};  // declared size instead of the real one
  std::optional<std::string> data{};            // stored bytes instead of compressing content
};

// Where a local record went.
struct Placed {
  std::uint64_t offset = 0;      // local header
  std::uint64_t dataOffset = 0;  // first data byte
};

class ZipBuilder {
 public:
  // Appends the local record and its central record.
  Placed Add(const Item& item);
  // Appends only a central record, pointing at `localOffset`.
  void AddCentral(const Item& item, std::uint64_t localOffset);
  // The archive: records so far, central directory, end records.
  std::string Finish(bool zip64End = false) const;

  // The local record of `item` alone, to plant inside another entry's data.
  static std::string LocalRecord(const Item& item);

 private:
  struct Central {
    Item item;
    std::uint64_t offset;
  };
  std::string body_;
  std::vector<Central> central_;
};

std::string Deflate(const std::string& data);
std::uint32_t Crc32(const std::string& data);

// Convenience: a directory of files, `Item`s with default settings.
std::string MakeZip(const std::vector<Item>& items, bool zip64End = false);

}  // namespace ziptest
