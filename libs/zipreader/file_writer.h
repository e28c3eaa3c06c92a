// Writes files whose bytes are already read and checked: on a thread of its
// own where the platform build has threads, so that the next entries are
// read and inflated while earlier ones go to disk, and at once elsewhere.
// Files are written in the order they are handed over; what is in hand
// waiting is bounded by kMaxQueuedBytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zipreader {

class FileWriter {
 public:
  static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

  // What became of the files handed over since the last Finish.
  struct Done {
    std::size_t written = 0;
    // In the order handed over: the name given with the file, and the
    // system's error text.
    std::vector<std::pair<std::string, std::string>> failed;
  };

  FileWriter();
  ~FileWriter();  // waits for the files in hand
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Hands over `data` to be written as the file `path` (internal form) in
  // `folder`, under a temporary name or none until it is complete; `name`
  // comes back with a failure.
  void Start(std::string folder, std::string path, std::string data, std::string name);
  // Waits until every file handed over is written or has failed.
  Done Finish();

  // Writes one file on the calling thread; empty, or the system's error text.
  static bool WriteNow(const std::string& folder, const std::string& path, const std::string& data,
                       std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zipreader
