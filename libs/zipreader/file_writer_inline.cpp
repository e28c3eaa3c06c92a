// The writer for builds without threads: each file is written when handed over.

#include <utility>

#include "zipreader/file_writer.h"

namespace zipreader {

struct FileWriter::State {
  Done done;
};

FileWriter::FileWriter() : state_(new State) {}
FileWriter::~FileWriter() = default;

void FileWriter::Start(std::string folder, std::string path, std::string data, std::string name) {
  std::string error;
  if (WriteNow(folder, path, data, error))
    ++state_->done.written;
  else
    state_->done.failed.emplace_back(std::move(name), std::move(error));
}

FileWriter::Done FileWriter::Finish() { return std::exchange(state_->done, Done{}); }

}  // namespace zipreader
