// Stand-in 7-zip32.dll over our ZIP reader. SevenZip accepts one command
// form only:
//   x "ARCHIVE" -o"FOLDER"
// It creates FOLDER with its parents, extracts the whole archive below it
// and writes the report (one "error: NAME: reason" line per problem, then a
// summary line) into the output buffer, cut to fit. It returns 0 when
// everything was extracted, 1 when there were problems, 2 for a command it
// does not understand.

#include <exception>
#include <string>
#include <string_view>

#include "archive/archiver_abi.h"
#include "archiver_export.h"
#include "zipreader/report_text.h"

namespace {

// Splits `x "A" -o"F"` into A and F. Paths hold no quotes, so each runs to
// the next quote; anything else in the command makes it unrecognised.
bool ParseExtractCommand(std::string_view command, std::string& archive, std::string& folder) {
  constexpr std::string_view kVerb = "x \"";
  constexpr std::string_view kOutput = " -o\"";
  if (command.substr(0, kVerb.size()) != kVerb) return false;
  command.remove_prefix(kVerb.size());
  std::size_t quote = command.find('"');
  if (quote == std::string_view::npos || quote == 0) return false;
  archive.assign(command.substr(0, quote));
  command.remove_prefix(quote + 1);
  if (command.substr(0, kOutput.size()) != kOutput) return false;
  command.remove_prefix(kOutput.size());
  quote = command.find('"');
  if (quote == std::string_view::npos || quote == 0 || quote + 1 != command.size()) return false;
  folder.assign(command.substr(0, quote));
  return true;
}

}  // namespace

extern "C" ARCHIVER_EXPORT int ARCHIVER_CALL SevenZip(void*, const char* command, char* output,
                                                      std::uint32_t outputSize) {
  try {
    std::string archive, folder;
    if (command == nullptr || !ParseExtractCommand(command, archive, folder)) {
      std::string text = "error: unrecognised command: ";
      text += command != nullptr ? command : "(none)";
      text += '\n';
      zipreader::CopyTruncated(text, output, outputSize);
      return 2;
    }
    zipreader::ReportText report;
    const zipreader::Summary summary =
        zipreader::Extract(archive, folder, zipreader::Options{}, report);
    zipreader::CopyTruncated(report.Finish(summary, false), output, outputSize);
    return summary.problems == 0 ? 0 : 1;
  } catch (const std::exception& exception) {
    zipreader::CopyTruncated(zipreader::ExceptionLine(exception).text, output, outputSize);
    return 1;
  } catch (...) {
    // Nothing may leave through the C interface.
    zipreader::CopyTruncated("error: unexpected failure\n", output, outputSize);
    return 1;
  }
}
