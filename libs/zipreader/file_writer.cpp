#include "zipreader/file_writer.h"

#include "zipreader/file_system.h"

namespace zipreader {

bool FileWriter::WriteNow(const std::string& folder, const std::string& path,
                          const std::string& data, std::string& error) {
  fs::OutputFile file;
  if (!file.CreateIn(folder) || !file.Write(data.data(), data.size()) || !file.Commit(path)) {
    error = fs::LastErrorText();
    return false;
  }
  return true;
}

}  // namespace zipreader
