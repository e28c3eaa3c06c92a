// Records the command it is given in $FAKE_ARCHIVER_LOG and answers with the
// report in $FAKE_SEVEN_ZIP_REPORT, written without regard to the buffer
// size it is told, as a careless library might; the program must cope.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "abi/archiver_abi.h"

extern "C" __attribute__((visibility("default"))) int SevenZip(void*, const char* command,
                                                              char* output, std::uint32_t size) {
  if (const char* log = std::getenv("FAKE_ARCHIVER_LOG")) {
    if (FILE* f = std::fopen(log, "wb")) {
      std::fprintf(f, "size=%u command=%s", size, command);
      std::fclose(f);
    }
  }
  const char* report = std::getenv("FAKE_SEVEN_ZIP_REPORT");
  if (report) std::memcpy(output, report, std::min<std::size_t>(std::strlen(report), size));
  return 0;
}
