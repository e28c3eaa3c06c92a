/*
 * Turns fuzzer bytes into a ZIP archive in two stages: items are drawn and built into a whole
 * archive, whose bytes are then patched in place. Every choice comes from one FuzzedDataProvider,
 * so the same input gives the same archive, and a change in the order of the draws changes what
 * saved inputs mean. The record edits run before the surrounding ones, because they find the end
 * record by its distance from the archive's end.
 */
#include "fuzzed_zip.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <span>
#include <vector>

#include "support/deck_parts.h"
#include "support/zip_builder.h"

namespace {

using ziptest::Item;

// Sizes of the end records without a comment or extra data. Offsets counted back with them hold
// only while nothing follows the end record.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;

// Names as decks hold them, and spellings that land on the same file.
const char* const kNames[] = {
    "ppt/notesSlides/notesSlide1.xml",
    "ppt/slides/slide1.xml",
    "[Content_Types].xml",
    "ppt/",
    "ppt\\slides\\slide2.xml",
    "./ppt//notesSlides/notesSlide2.xml",
    "PPT/Slides/Slide1.XML",
    "a",
    "a/",
    "a/b",
    "dir.txt",
};

// A deck's parts, their folders, and spellings of them.
const char* const kDeckNames[] = {
    "ppt/slides/_rels/slide1.xml.rels",
    "ppt/slides/_rels/slide2.xml.rels",
    "ppt/slides/_rels/slide3.xml.rels",
    "ppt/notesSlides/notesSlide1.xml",
    "ppt/notesSlides/notesSlide2.xml",
    "ppt/notesSlides/notesSlide3.xml",
    "ppt\\slides\\_rels\\slide1.xml.rels",
    "./ppt//notesSlides/notesSlide1.xml",
    "ppt/notesSlides/notesSlide2.xml/",
    "ppt/notesSlides",
    "ppt/slides/_rels/",
    "ppt",
    "[Content_Types].xml",
};

// What an archive is made of: the names to draw from, and whether entries
// hold deck parts and fail their checks.
struct Vocabulary {
  std::span<const char* const> names;
  bool deck = false;
};

std::string Respelt(std::string name, FuzzedDataProvider& in) {
  // Each spelling changes the whole name: "a/b" becomes "a\b", "A/B" or "./a/b". Only ASCII
  // letters change case.
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      for (char& c : name)
        if (c == '/') c = '\\';
      return name;
    case 1:
      for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      return name;
    default: return "./" + name;
  }
}

std::string Name(FuzzedDataProvider& in, const std::vector<Item>& earlier,
                 const Vocabulary& words) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return words.names[in.ConsumeIntegralInRange<std::size_t>(0, words.names.size() - 1)];
    case 1:
    case 2:
      // Two draws in four repeat an earlier entry's name, exactly or respelt, to make duplicates.
      // The first entry has none to repeat and falls through to random bytes, which may be empty.
      if (!earlier.empty()) {
        const std::string& name =
            earlier[in.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)].name;
        return in.ConsumeBool() ? name : Respelt(name, in);
      }
      [[fallthrough]];
    default: return in.ConsumeRandomLengthString(24);
  }
}

// A slide relationship part or a notes part, or bytes.
std::string DeckContent(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: return SlideRelsPart(in.ConsumeIntegralInRange(0, 3));
    case 1: return NotesPart({in.ConsumeRandomLengthString(40), in.ConsumeRandomLengthString(40)});
    default: return in.ConsumeRandomLengthString(300);
  }
}

// Departures of one entry that the readers refuse it for.
void Spoil(Item& item, FuzzedDataProvider& in) {
  // Draws 5 to 7 change nothing.
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: item.crc = in.ConsumeIntegral<std::uint32_t>(); break;
    case 1: item.flags |= 0x0001; break;  // encrypted
    // A Unix symbolic link's mode sits in the upper 16 bits.
    case 2: item.externalAttributes = 0120777u << 16; break;
    case 3: item.method = 12; break;
    case 4: item.declaredSize = in.ConsumeIntegralInRange<std::uint64_t>(0, 400); break;
    default: break;  // most entries are sound
  }
}

Item FuzzedItem(FuzzedDataProvider& in, const std::vector<Item>& earlier, const Vocabulary& words) {
  Item item;
  item.name = Name(in, earlier, words);
  item.content = words.deck ? DeckContent(in) : in.ConsumeRandomLengthString(300);
  item.method = in.ConsumeBool() ? 8 : 0;
  item.descriptor = in.ConsumeBool();
  item.zip64 = in.ConsumeBool();
  if (in.ConsumeBool()) item.flags = 0x0800;  // UTF-8 names
  // Attributes are drawn apart from name and content, so an entry named like a file can claim to
  // be a folder.
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: break;  // a Unix file
    case 1:         // MS-DOS, archive bit
      item.madeBy = 0x0014;
      item.externalAttributes = 0x20;
      break;
    case 2:  // MS-DOS, directory bit
      item.madeBy = 0x0014;
      item.externalAttributes = 0x10;
      break;
    default: item.externalAttributes = 040755u << 16;  // a Unix folder
  }
  // Runs last because it overwrites the method and attributes chosen above and adds to the flags.
  if (words.deck) Spoil(item, in);
  return item;
}

void Put16(std::string& zip, std::size_t at, std::uint16_t value) {
  // A write that would pass the end is dropped. Bytes go low first, as ZIP stores them: 0x1234
  // becomes 34 12.
  if (at + 2 > zip.size()) return;
  zip[at] = static_cast<char>(value & 0xFF);
  zip[at + 1] = static_cast<char>(value >> 8);
}
std::uint64_t Get(const std::string& zip, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  // Reads from the highest byte down, without a bounds check, so callers must pass offsets inside
  // the archive. The unsigned cast keeps bytes from 0x80 up from sign-extending.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(zip[at + i]);
  return value;
}

// Where the central record of entry `index` starts in a fresh archive.
std::size_t CentralRecord(const std::string& zip, bool zip64End, std::size_t index) {
  const std::size_t end = zip.size() - kEndSize;
  // The directory's offset is at byte 48 of the ZIP64 end record, which lies 22 + 20 + 56 = 98
  // bytes before the archive's end, or else at byte 16 of the plain end record.
  std::size_t at =
      zip64End ? Get(zip, end - kZip64LocatorSize - kZip64EndSize + 48, 8) : Get(zip, end + 16, 4);
  // A central record is 46 fixed bytes plus its name, extra field and comment, so one with a
  // 5-byte name and nothing else puts the next 51 bytes on.
  for (std::size_t i = 0; i < index; ++i)
    at += 46 + Get(zip, at + 28, 2) + Get(zip, at + 30, 2) + Get(zip, at + 32, 2);
  return at;
}

// Departures inside the archive: counts, disk numbers, central names.
void EditRecords(std::string& zip, bool zip64End, std::size_t entries, FuzzedDataProvider& in) {
  const std::size_t end = zip.size() - kEndSize;
  // Both entry counts get the same value, so they agree with each other though perhaps not with
  // the directory.
  if (in.ConsumeBool() && !zip64End) {
    const std::uint16_t count = in.ConsumeIntegral<std::uint16_t>();
    Put16(zip, end + 8, count);
    Put16(zip, end + 10, count);
  }
  if (in.ConsumeBool()) {
    const std::size_t record =
        CentralRecord(zip, zip64End, in.ConsumeIntegralInRange<std::size_t>(0, entries - 1));
    Put16(zip, record + 34, in.ConsumeIntegral<std::uint16_t>());
  }
  if (in.ConsumeBool()) {
    const std::size_t record =
        CentralRecord(zip, zip64End, in.ConsumeIntegralInRange<std::size_t>(0, entries - 1));
    const std::size_t length = Get(zip, record + 28, 2);
    // Flips one bit of the central name alone, so it differs from the local header's. An empty
    // name is skipped, as length - 1 would wrap around.
    if (length > 0)
      zip[record + 46 + in.ConsumeIntegralInRange<std::size_t>(0, length - 1)] ^=
          static_cast<char>(1 << in.ConsumeIntegralInRange(0, 7));
  }
}

// Departures around it: a gap before the end records, a comment of any
// declared length, data before the archive.
void EditSurroundings(std::string& zip, bool zip64End, FuzzedDataProvider& in) {
  if (in.ConsumeBool()) {
    // The gap goes in before all the end records, 22 bytes or 98 with ZIP64, and the offsets
    // stored in them are not adjusted.
    const std::size_t endRecords = kEndSize + (zip64End ? kZip64LocatorSize + kZip64EndSize : 0);
    zip.insert(zip.size() - endRecords, in.ConsumeRandomLengthString(40));
  }
  if (in.ConsumeBool()) {
    // The comment length is the end record's last two bytes, so it must be set before the comment
    // is appended.
    Put16(zip, zip.size() - 2, in.ConsumeIntegral<std::uint16_t>());
    zip += in.ConsumeRandomLengthString(60);
  }
  if (in.ConsumeBool()) zip.insert(0, in.ConsumeRandomLengthString(60));
}

std::string Fuzzed(const std::uint8_t* data, std::size_t size, const Vocabulary& words) {
  FuzzedDataProvider in(data, size);
  // At least one item is needed, since EditRecords draws an index from 0 to entries - 1.
  std::vector<Item> items(1);
  items[0] = FuzzedItem(in, {}, words);
  for (int more = in.ConsumeIntegralInRange(0, words.deck ? 8 : 5); more > 0; --more)
    items.push_back(FuzzedItem(in, items, words));
  const bool zip64End = in.ConsumeBool();
  std::string zip = ziptest::MakeZip(items, zip64End);
  EditRecords(zip, zip64End, items.size(), in);
  EditSurroundings(zip, zip64End, in);
  return zip;
}

}  // namespace

std::string FuzzedZip(const std::uint8_t* data, std::size_t size) {
  return Fuzzed(data, size, {kNames});
}

std::string FuzzedDeck(const std::uint8_t* data, std::size_t size) {
  return Fuzzed(data, size, {kDeckNames, true});
}
