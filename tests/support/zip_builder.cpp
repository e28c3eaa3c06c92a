/*
 * Writes zip archives byte by byte so that tests control each header field, including values that
 * contradict the data. Add appends a local record to the body and remembers the item with its
 * offset; Finish copies the body, writes the central directory from the remembered items, then the
 * end records. Both sides encode the item anew through the same helper, so their sizes and
 * checksums agree. Finish changes no state and can be called again.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace ziptest {
namespace {

// Zip fields are little-endian, so the low byte goes first; bits above the sixteenth are dropped.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put64(std::string& out, std::uint64_t v) {
  Put32(out, static_cast<std::uint32_t>(v));
  Put32(out, static_cast<std::uint32_t>(v >> 32));
}

struct Encoded {
  std::string data;
  std::uint32_t crc;
  std::uint64_t size;
};

// Values set on the item win over computed ones, which lets an entry declare a wrong checksum or
// size. The checksum and size describe the uncompressed content, even when the stored data is
// given separately.
Encoded Encode(const Item& item) {
  Encoded e;
  e.data = item.data ? *item.data : item.method == 8 ? Deflate(item.content) : item.content;
  e.crc = item.crc ? *item.crc : Crc32(item.content);
  e.size = item.declaredSize ? *item.declaredSize : item.content.size();
  return e;
}

// Bit 3 announces a data descriptor after the data, so it is set together with the zeroed header
// fields in LocalRecord.
std::uint16_t Flags(const Item& item) {
  return static_cast<std::uint16_t>(item.flags | (item.descriptor ? 0x0008 : 0));
}

}  // namespace

std::string Deflate(const std::string& data) {
  z_stream s{};
  // Negative window bits give a raw deflate stream without zlib's header and trailer, as zip
  // entries need.
  if (deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // Sized from deflateBound so that a single Z_FINISH call can complete the stream; anything but
  // Z_STREAM_END is an error.
  std::string out(deflateBound(&s, data.size()) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&s, Z_FINISH);
  // Comes before the check so that zlib's state is freed on the failing path too.
  deflateEnd(&s);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(s.total_out);
  return out;
}

std::uint32_t Crc32(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string ZipBuilder::LocalRecord(const Item& item) {
  const Encoded e = Encode(item);
  std::string out;
  Put32(out, 0x04034b50);
  Put16(out, item.zip64 ? 45 : 20);
  Put16(out, Flags(item));
  Put16(out, item.method);
  Put16(out, 0);       // time
  Put16(out, 0x5821);  // date
  const bool later = item.descriptor;
  Put32(out, later ? 0 : e.crc);
  Put32(out, later ? 0 : item.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.data.size()));
  Put32(out, later ? 0 : item.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.size));
  Put16(out, static_cast<std::uint32_t>(item.name.size()));
  // The zip64 extra field takes 20 bytes: a 4-byte header and two 8-byte sizes.
  Put16(out, item.zip64 ? 20 : 0);
  out += item.name;
  if (item.zip64) {
    Put16(out, 0x0001);
    Put16(out, 16);
    Put64(out, later ? 0 : e.size);
    Put64(out, later ? 0 : e.data.size());
  }
  out += e.data;
  if (later) {
    Put32(out, 0x08074b50);
    Put32(out, e.crc);
    if (item.zip64) {
      // The descriptor puts the compressed size first, the reverse of the extra field above.
      Put64(out, e.data.size());
      Put64(out, e.size);
    } else {
      Put32(out, static_cast<std::uint32_t>(e.data.size()));
      Put32(out, static_cast<std::uint32_t>(e.size));
    }
  }
  return out;
}

Placed ZipBuilder::Add(const Item& item) {
  Placed placed;
  placed.offset = body_.size();
  // Must match the layout in LocalRecord: a 30-byte fixed header, the name, then the extra field.
  // For a first entry named "a.txt" the data starts at 35, or at 55 with zip64.
  placed.dataOffset = placed.offset + 30 + item.name.size() + (item.zip64 ? 20 : 0);
  body_ += LocalRecord(item);
  central_.push_back({item, placed.offset});
  return placed;
}

// Adds a directory entry with no local record of its own, so the offset may point at another
// entry's record or at nothing valid.
void ZipBuilder::AddCentral(const Item& item, std::uint64_t localOffset) {
  central_.push_back({item, localOffset});
}

std::string ZipBuilder::Finish(bool zip64End) const {
  std::string out = body_;
  const std::uint64_t directoryOffset = out.size();
  for (const Central& c : central_) {
    const Item& item = c.item;
    const Encoded e = Encode(item);
    std::string extra;
    if (item.zip64) {
      Put16(extra, 0x0001);
      Put16(extra, 24);
      Put64(extra, e.size);
      Put64(extra, e.data.size());
      Put64(extra, c.offset);
    }
    Put32(out, 0x02014b50);
    Put16(out, item.madeBy);
    Put16(out, item.zip64 ? 45 : 20);
    Put16(out, Flags(item));
    Put16(out, item.method);
    Put16(out, 0);
    Put16(out, 0x5821);
    // The directory carries the real checksum and sizes even when a descriptor left them zero in
    // the local header.
    Put32(out, e.crc);
    Put32(out, item.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.data.size()));
    Put32(out, item.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(e.size));
    Put16(out, static_cast<std::uint32_t>(item.name.size()));
    Put16(out, static_cast<std::uint32_t>(extra.size()));
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    Put32(out, item.externalAttributes);
    Put32(out, item.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(c.offset));
    out += item.name;
    out += extra;
  }
  const std::uint64_t directorySize = out.size() - directoryOffset;
  const std::uint64_t count = central_.size();
  if (zip64End) {
    const std::uint64_t recordOffset = out.size();
    Put32(out, 0x06064b50);
    // Counts the record's bytes after this field: 56 in total less the 12 of signature and size.
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, count);
    Put64(out, count);
    Put64(out, directorySize);
    Put64(out, directoryOffset);
    Put32(out, 0x07064b50);
    Put32(out, 0);
    Put64(out, recordOffset);
    Put32(out, 1);
  }
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // With zip64End, all-ones values send the reader to the zip64 record; without it the count is
  // cut to 16 bits.
  Put16(out, zip64End ? 0xFFFF : static_cast<std::uint32_t>(count));
  Put16(out, zip64End ? 0xFFFF : static_cast<std::uint32_t>(count));
  Put32(out, zip64End ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directorySize));
  Put32(out, zip64End ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directoryOffset));
  Put16(out, 0);
  return out;
}

std::string MakeZip(const std::vector<Item>& items, bool zip64End) {
  ZipBuilder builder;
  for (const Item& item : items) builder.Add(item);
  return builder.Finish(zip64End);
}

}  // namespace ziptest
