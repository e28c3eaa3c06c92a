#include "zipreader/file_writer.h"

#include "zipreader/file_system.h"

namespace zipreader {

FileWriter::Outcome FileWriter::WriteNow(const std::string& folder, const std::string& path,
                                         const std::string& data) {
  fs::OutputFile file;
  if (!file.CreateIn(folder) || !file.Write(data.data(), data.size()) || !file.Commit(path))
    return {false, fs::LastErrorText()};
  return {};
}

}  // namespace zipreader
