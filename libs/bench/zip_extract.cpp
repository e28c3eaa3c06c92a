// Command-line front to the ZIP reader, for timing it against other
// extractors: zip_extract ARCHIVE FOLDER. Prints the report; exit status 1
// when there were problems.
#include <cstdio>

#include "zipreader/report_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zip_extract ARCHIVE FOLDER\n");
    return 2;
  }
  zipreader::ReportText report;
  const zipreader::Summary summary = zipreader::Extract(argv[1], argv[2], {}, report);
  std::fputs(report.Finish(summary, false).c_str(), stdout);
  return summary.problems == 0 ? 0 : 1;
}
