// Stand-in 7-zip32.dll over our ZIP reader. SevenZip accepts one command
// form only:
//   x "ARCHIVE" -o"FOLDER"
// It creates FOLDER with its parents, extracts the whole archive below it
// and writes the report (warning lines, one "error: NAME: reason" line per
// problem, then a summary line) into the output buffer, cut to fit. It
// returns 0 when there was no problem (warnings allowed), 1 when there were
// problems, 2 for a command it does not understand.

#include <exception>
#include <string>
#include <string_view>

#include "abi/archiver_abi.h"
#include "archiver_export.h"
#include "zipreader/report_text.h"

namespace {

// Splits `x "A" -o"F"` into A and F. A path may hold quotes (on POSIX),
// so the folder is what follows the last ` -o"`; the command must end with
// its closing quote. Anything else makes it unrecognised.
bool ParseExtractCommand(std::string_view command, std::string& archive, std::string& folder) {
  constexpr std::string_view kVerb = "x \"";
  constexpr std::string_view kOutput = "\" -o\"";
  if (command.size() < kVerb.size() + 1 || command.substr(0, kVerb.size()) != kVerb ||
      command.back() != '"')
    return false;
  command = command.substr(kVerb.size(), command.size() - kVerb.size() - 1);
  const std::size_t split = command.rfind(kOutput);
  if (split == std::string_view::npos || split == 0 || split + kOutput.size() == command.size())
    return false;
  archive.assign(command.substr(0, split));
  folder.assign(command.substr(split + kOutput.size()));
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
