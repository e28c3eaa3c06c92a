/*
 * Turns lists of entries into the bytes of a ZIP archive, and makes such a list for a small deck.
 * BuildZip fills one builder item per entry, in the order given, and passes the data of entries
 * with a password through ZipCrypto. MiniDeck only returns entries, so a case can alter them
 * before BuildZip.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <cstdint>

#include "support/deck_parts.h"
#include "support/zip_builder.h"

namespace {

// One step of the CRC-32 register, as the traditional cipher uses it.
std::uint32_t CrcByte(std::uint32_t crc, unsigned char b) {
  // zlib inverts the register on entry and exit; inverting again on both sides leaves the bare
  // step.
  return ~static_cast<std::uint32_t>(crc32(~crc & 0xFFFFFFFFu, &b, 1));
}

// Traditional PKWARE stream cipher.
class ZipCrypto {
 public:
  explicit ZipCrypto(const std::string& password) {
    for (unsigned char b : password) Update(b);
  }
  unsigned char Encrypt(unsigned char plain) {
    std::uint32_t t = (k2_ | 2) & 0xFFFF;
    unsigned char cipher = plain ^ static_cast<unsigned char>((t * (t ^ 1)) >> 8);
    // The keys advance on the plain byte, after it is encrypted, so bytes must be passed once each
    // and in order.
    Update(plain);
    return cipher;
  }

 private:
  void Update(unsigned char b) {
    k0_ = CrcByte(k0_, b);
    k1_ = (k1_ + (k0_ & 0xFF)) * 134775813u + 1;
    k2_ = CrcByte(k2_, static_cast<unsigned char>(k1_ >> 24));
  }
  std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

}  // namespace

std::string BuildZip(const std::vector<ZipEntry>& entries) {
  ziptest::ZipBuilder builder;
  for (const ZipEntry& e : entries) {
    ziptest::Item item;
    item.name = e.name;
    item.content = e.data;
    item.method = 0;      // stored
    item.flags = 0x0800;  // names are UTF-8
    item.externalAttributes = (e.symlink ? 0120777u : 0100644u) << 16;
    // The mask is non-zero, so the stored checksum is sure to differ from the real one.
    const std::uint32_t crc = ziptest::Crc32(e.data) ^ (e.wrongCrc ? 0x5A5A5A5Au : 0u);
    item.crc = crc;
    if (!e.password.empty()) {
      item.flags |= 1;
      // A new cipher for each entry, because encrypting changes the keys.
      ZipCrypto cipher(e.password);
      std::string head(12, '\x11');
      head[11] = static_cast<char>(crc >> 24);  // lets a reader check the password
      std::string stored;
      // The 12-byte header is encrypted first with the same keys, so 5 data bytes are stored as
      // 17.
      for (unsigned char b : head + e.data) stored += static_cast<char>(cipher.Encrypt(b));
      item.data = stored;
    }
    builder.Add(item);
  }
  return builder.Finish();
}

std::vector<ZipEntry> MiniDeck(const std::vector<std::vector<std::string>>& notes) {
  std::vector<ZipEntry> entries;
  entries.push_back(
      {"[Content_Types].xml", std::string(kXmlDeclaration) + "\r\n" +
                                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                  "content-types\"/>"});
  std::vector<std::string> targets;
  for (std::size_t i = 0; i < notes.size(); ++i)
    targets.push_back("slides/slide" + std::to_string(i + 1) + ".xml");
  entries.push_back({"ppt/presentation.xml", PresentationPart(notes.size())});
  entries.push_back({"ppt/_rels/presentation.xml.rels", PresentationRelsPart(targets)});
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    entries.push_back({"ppt/" + targets[i], TitledSlidePart("")});
    entries.push_back({"ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels",
                       SlideRelsPart(notes[i].empty() ? 0 : k)});
    // Numbers are not closed up: notes for slides 1 and 3 only give notesSlide1.xml and
    // notesSlide3.xml.
    if (!notes[i].empty()) {
      entries.push_back(
          {"ppt/notesSlides/notesSlide" + std::to_string(k) + ".xml", NotesPart(notes[i])});
    }
  }
  return entries;
}
