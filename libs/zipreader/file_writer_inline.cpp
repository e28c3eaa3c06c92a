// The writer for builds without threads: each file is written when handed over.

#include <utility>

#include "zipreader/file_writer.h"

namespace zipreader {

struct FileWriter::State {
  std::optional<Outcome> outcome;
};

FileWriter::FileWriter() : state_(new State) {}
FileWriter::~FileWriter() = default;

void FileWriter::Start(std::string folder, std::string path, std::string data) {
  state_->outcome = WriteNow(folder, path, data);
}

std::optional<FileWriter::Outcome> FileWriter::Finish() {
  return std::exchange(state_->outcome, std::nullopt);
}

}  // namespace zipreader
