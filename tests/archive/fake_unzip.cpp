// Records the option record it is given in $FAKE_ARCHIVER_LOG, checks that
// the folder exists already, and prints the lines of $FAKE_UNZIP_PRINT
// (separated by "|") through the print callback.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "abi/archiver_abi.h"

// C linkage keeps the function's name unmangled, so it can be looked up by that name, and default
// visibility exports it even from a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int Wiz_SingleEntryUnzip(int includeCount, char** includeList, int excludeCount,
                                char** excludeList, UnzipOptions* o, UnzipCallbacks* c) {
  struct stat info;
  // A plain file at that path does not count as the folder.
  const bool folderExists = stat(o->targetFolder, &info) == 0 && S_ISDIR(info.st_mode);
  if (const char* log = std::getenv("FAKE_ARCHIVER_LOG")) {
    if (FILE* f = std::fopen(log, "wb")) {
      // Treats the record as 15 consecutive 32-bit words from word1 on, so those fields must stay
      // adjacent and in order.
      const std::int32_t* words = &o->word1;
      std::fprintf(f, "lists=%d,%p,%d,%p words=", includeCount, static_cast<void*>(includeList),
                   excludeCount, static_cast<void*>(excludeList));
      for (int i = 0; i < 15; ++i) std::fprintf(f, "%d,", words[i]);
      std::fprintf(f, " archive=%s folder=%s exists=%d", o->archivePath, o->targetFolder,
                   folderExists);
      std::fprintf(f, " callbacks=%d%d%d%d%d%d", c->print != nullptr, c->sound != nullptr,
                   c->replace != nullptr, c->password != nullptr, c->message != nullptr,
                   c->service != nullptr);
      // Only the pointer is passed, so the text is printed after the callbacks have run: "keep" in
      // the log shows that they left the buffer alone.
      char password[8] = "keep";
      std::fprintf(f, " replace=%d password=%d/%s service=%d", c->replace(password),
                   c->password(password, 8, "prompt", "entry"), password,
                   c->service("entry", 5));
      std::fclose(f);
    }
  }
  if (const char* lines = std::getenv("FAKE_UNZIP_PRINT")) {
    std::string all = lines;
    std::size_t start = 0;
    for (;;) {
      const std::size_t bar = all.find('|', start);
      // For the last piece bar is npos, and the huge count makes substr take the rest. An empty
      // variable still gives one call, with an empty line.
      const std::string line = all.substr(start, bar - start);
      const int returned = c->print(line.c_str(), static_cast<std::uint32_t>(line.size()));
      // The callback must return the full length it was given; any other answer ends the whole
      // test program.
      if (returned != static_cast<int>(line.size())) std::abort();
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  return 0;
}

EXPORT int Wiz_NoPrinting(int) { return 0; }
