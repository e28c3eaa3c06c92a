// Writes files whose bytes are already read and checked: on a thread of its
// own where the platform build has threads, so that the next entry is read
// and inflated while this one goes to disk, and at once elsewhere. One file
// at a time is in hand.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zipreader {

class FileWriter {
 public:
  struct Outcome {
    bool ok = true;
    std::string detail;  // the system's error text when not ok
  };

  FileWriter();
  ~FileWriter();  // waits for the file in hand
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Starts writing `data` as the file `path` (internal form) in `folder`,
  // under a temporary name or none until it is complete. The file before it
  // must have been finished.
  void Start(std::string folder, std::string path, std::string data);
  // Waits for the file in hand and gives its outcome; none when there was none.
  std::optional<Outcome> Finish();

  // Writes one file on the calling thread.
  static Outcome WriteNow(const std::string& folder, const std::string& path,
                          const std::string& data);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zipreader
