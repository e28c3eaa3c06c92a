// The least a reader of the notes file's text can do, as a limit to hold the
// program against: for each deck named (and each one below a folder named),
// the file mapped, its central directory read, and the parts the text
// format needs inflated into memory with libdeflate: the relationship parts
// ppt/slides/_rels/slide<N>.xml.rels for N = 1, 2, ... up to the first gap,
// and the notes part each one names, found by a plain search. Nothing is
// parsed as XML, checked, cleaned or written. It stands apart from the
// program's own code on purpose, so that no change there moves the floor.
//
//   floor_reader DECK_OR_FOLDER...
//
// Prints the bytes inflated and the decks read; exit status 1 when a deck
// could not be read as a ZIP archive.

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

std::uint64_t Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint64_t Read32(const unsigned char* p) {
  return std::uint64_t{p[0]} | (std::uint64_t{p[1]} << 8) | (std::uint64_t{p[2]} << 16) |
         (std::uint64_t{p[3]} << 24);
}
std::uint64_t Read64(const unsigned char* p) { return Read32(p) | (Read32(p + 4) << 32); }

struct Entry {
  std::uint64_t method, compressedSize, size, localHeader;
};

class MappedDeck {
 public:
  explicit MappedDeck(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(at);
        size_ = static_cast<std::size_t>(st.st_size);
      }
    }
    close(fd);
  }
  ~MappedDeck() {
    if (data_ != nullptr) munmap(const_cast<unsigned char*>(data_), size_);
  }
  MappedDeck(const MappedDeck&) = delete;
  MappedDeck& operator=(const MappedDeck&) = delete;

  // Reads the central directory; false when there is none to be found.
  bool Index() {
    if (size_ < 22) return false;
    std::size_t end = size_ - 22;
    const std::size_t lowest = size_ > 22 + 65535 ? size_ - 22 - 65535 : 0;
    while (Read32(data_ + end) != 0x06054b50) {
      if (end == lowest) return false;
      --end;
    }
    std::uint64_t count = Read16(data_ + end + 10);
    std::uint64_t offset = Read32(data_ + end + 16);
    // A ZIP64 directory: its end record's locator lies just before.
    if (end >= 20 && Read32(data_ + end - 20) == 0x07064b50) {
      const std::uint64_t at = Read64(data_ + end - 20 + 8);
      if (at + 56 > size_ || Read32(data_ + at) != 0x06064b50) return false;
      count = Read64(data_ + at + 32);
      offset = Read64(data_ + at + 48);
    }
    for (std::uint64_t i = 0; i < count; ++i) {
      if (offset + 46 > size_ || Read32(data_ + offset) != 0x02014b50) return false;
      const unsigned char* h = data_ + offset;
      const std::uint64_t nameSize = Read16(h + 28), extraSize = Read16(h + 30);
      if (offset + 46 + nameSize + extraSize > size_) return false;
      Entry entry{Read16(h + 10), Read32(h + 20), Read32(h + 24), Read32(h + 42)};
      if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
          entry.localHeader == 0xFFFFFFFF)
        ReadZip64Extra(h + 46 + nameSize, extraSize, entry);
      entries_.emplace(std::string_view(reinterpret_cast<const char*>(h + 46), nameSize), entry);
      offset += 46 + nameSize + extraSize + Read16(h + 32);
    }
    return true;
  }

  // The part's bytes inflated into `out`; false when it is absent or unreadable.
  bool Inflate(std::string_view name, libdeflate_decompressor* inflater, std::string& out) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) return false;
    const Entry& e = found->second;
    if (e.localHeader + 30 > size_) return false;
    const unsigned char* local = data_ + e.localHeader;
    const std::uint64_t start = e.localHeader + 30 + Read16(local + 26) + Read16(local + 28);
    if (start + e.compressedSize > size_) return false;
    out.resize(e.size);
    if (e.method == 0) {
      if (e.compressedSize != e.size) return false;
      std::memcpy(out.data(), data_ + start, e.size);
      return true;
    }
    return e.method == 8 &&
           libdeflate_deflate_decompress(inflater, data_ + start, e.compressedSize, out.data(),
                                         out.size(), nullptr) == LIBDEFLATE_SUCCESS;
  }

  bool mapped() const { return data_ != nullptr; }

 private:
  static void ReadZip64Extra(const unsigned char* extra, std::uint64_t size, Entry& entry) {
    for (std::uint64_t at = 0; at + 4 <= size;) {
      const std::uint64_t id = Read16(extra + at), length = Read16(extra + at + 2);
      if (id == 1) {
        const unsigned char* field = extra + at + 4;
        const unsigned char* fieldEnd = field + std::min(length, size - at - 4);
        for (std::uint64_t* value : {&entry.size, &entry.compressedSize, &entry.localHeader}) {
          if (*value != 0xFFFFFFFF || field + 8 > fieldEnd) continue;
          *value = Read64(field);
          field += 8;
        }
        return;
      }
      at += 4 + length;
    }
  }

  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::unordered_map<std::string_view, Entry> entries_;
};

// The notes part a slide's relationships name: the target after
// "notesSlides/", as a part name. Empty when there is none.
std::string NotesPartOf(std::string_view rels) {
  constexpr std::string_view kFolder = "notesSlides/";
  const std::size_t at = rels.find(kFolder);
  if (at == std::string_view::npos) return {};
  const std::size_t end = rels.find('"', at);
  if (end == std::string_view::npos) return {};
  return "ppt/" + std::string(rels.substr(at, end - at));
}

struct Totals {
  std::uint64_t bytes = 0, decks = 0, failed = 0;
};

void ReadDeck(const std::string& path, libdeflate_decompressor* inflater, Totals& totals) {
  MappedDeck deck(path);
  if (!deck.mapped() || !deck.Index()) {
    std::fprintf(stderr, "floor_reader: %s: not a ZIP archive\n", path.c_str());
    ++totals.failed;
    return;
  }
  ++totals.decks;
  std::string rels, notes;
  for (int n = 1;; ++n) {
    if (!deck.Inflate("ppt/slides/_rels/slide" + std::to_string(n) + ".xml.rels", inflater, rels))
      break;
    totals.bytes += rels.size();
    const std::string name = NotesPartOf(rels);
    if (!name.empty() && deck.Inflate(name, inflater, notes)) totals.bytes += notes.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (inflater == nullptr) return 2;
  Totals totals;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    std::error_code error;
    if (!std::filesystem::is_directory(arg, error)) {
      ReadDeck(arg.string(), inflater, totals);
      continue;
    }
    std::vector<std::string> decks;
    for (const auto& item : std::filesystem::recursive_directory_iterator(arg, error))
      if (item.is_regular_file(error) && item.path().extension() == ".pptx")
        decks.push_back(item.path().string());
    std::sort(decks.begin(), decks.end());
    for (const std::string& deck : decks) ReadDeck(deck, inflater, totals);
  }
  libdeflate_free_decompressor(inflater);
  std::printf("%llu bytes inflated from %llu decks\n",
              static_cast<unsigned long long>(totals.bytes),
              static_cast<unsigned long long>(totals.decks));
  return totals.failed == 0 ? 0 : 1;
}
