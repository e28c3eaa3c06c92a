#include "zip_writer.h"

#include <array>
#include <cstdint>

namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

std::uint32_t CrcByte(std::uint32_t crc, unsigned char b) {
  return CrcTable()[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = CrcByte(c, b);
  return c ^ 0xFFFFFFFFu;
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

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string BuildZip(const std::vector<ZipEntry>& entries) {
  std::string archive, directory;
  const std::uint32_t dosTime = (3u << 11) | (4u << 5);               // 03:04:00
  const std::uint32_t dosDate = ((2024u - 1980u) << 9) | (1u << 5) | 2u;  // 2024-01-02
  for (const ZipEntry& e : entries) {
    const std::uint32_t crc = Crc32(e.data) ^ (e.wrongCrc ? 0x5A5A5A5Au : 0u);
    std::string stored = e.data;
    std::uint32_t flags = 0x0800;  // names are UTF-8
    if (!e.password.empty()) {
      flags |= 1;
      ZipCrypto cipher(e.password);
      std::string head(12, '\x11');
      head[11] = static_cast<char>(crc >> 24);  // lets a reader check the password
      stored.clear();
      for (unsigned char b : head + e.data) stored += static_cast<char>(cipher.Encrypt(b));
    }
    const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
    std::string common;
    Put16(common, 20);     // version needed
    Put16(common, flags);
    Put16(common, 0);      // stored
    Put16(common, dosTime);
    Put16(common, dosDate);
    Put32(common, crc);
    Put32(common, static_cast<std::uint32_t>(stored.size()));
    Put32(common, static_cast<std::uint32_t>(e.data.size()));
    Put16(common, static_cast<std::uint32_t>(e.name.size()));
    Put16(common, 0);      // extra field length

    Put32(archive, 0x04034B50);
    archive += common + e.name + stored;

    Put32(directory, 0x02014B50);
    Put16(directory, (3u << 8) | 20u);  // made on Unix, so the mode bits count
    directory += common;
    Put16(directory, 0);  // comment length
    Put16(directory, 0);  // disk number
    Put16(directory, 0);  // internal attributes
    Put32(directory, (e.symlink ? 0120777u : 0100644u) << 16);
    Put32(directory, offset);
    directory += e.name;
  }
  const std::uint32_t directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Put32(archive, 0x06054B50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put32(archive, static_cast<std::uint32_t>(directory.size()));
  Put32(archive, directoryOffset);
  Put16(archive, 0);
  return archive;
}

namespace {
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
}

std::string SlideRelsPart(int notesNumber) {
  std::string part = std::string(kDeclaration) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>";
  if (notesNumber != 0) {
    part += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/notesSlide\" Target=\"../notesSlides/notesSlide" +
            std::to_string(notesNumber) + ".xml\"/>";
  }
  return part + "</Relationships>";
}

std::string NotesPart(const std::vector<std::string>& paragraphs) {
  std::string part = std::string(kDeclaration) +
      "<p:notes xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
      "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr>"
      "<p:txBody><a:bodyPr/>";
  for (const std::string& p : paragraphs) part += "<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" + p + "</a:t></a:r></a:p>";
  return part +
      "</p:txBody></p:sp><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"sldNum\" idx=\"10\"/></p:nvPr>"
      "</p:nvSpPr><p:txBody><a:bodyPr/><a:p><a:fld id=\"{0}\" type=\"slidenum\"><a:t>1</a:t>"
      "</a:fld></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:notes>";
}

std::vector<ZipEntry> MiniDeck(const std::vector<std::vector<std::string>>& notes) {
  std::vector<ZipEntry> entries;
  entries.push_back({"[Content_Types].xml",
                     std::string(kDeclaration) +
                         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                         "content-types\"/>"});
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    entries.push_back({"ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels",
                       SlideRelsPart(notes[i].empty() ? 0 : k)});
    if (!notes[i].empty()) {
      entries.push_back({"ppt/notesSlides/notesSlide" + std::to_string(k) + ".xml", NotesPart(notes[i])});
    }
  }
  return entries;
}
