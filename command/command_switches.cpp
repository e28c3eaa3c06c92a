#include "command/command_switches.h"

#include <strings.h>
#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace command {

namespace {

struct Switch {
  char shortName;
  std::string_view longName;
  bool takesValue;
};

constexpr Switch kSwitches[] = {
    {'o', "output-dir", true},    {'c', "stdout", false},   {'r', "recursive", false},
    {'j', "jobs", true},          {'f', "force", false},    {'n', "no-clobber", false},
    {'q', "quiet", false},        {'v', "verbose", false},  {'h', "help", false},
    {'V', "version", false},      {'\0', "archiver", true}, {'\1', "format", true},
    {'\2', "skip-hidden", false},
};

// The switch as typed, with control characters escaped, so that a newline or
// an escape sequence in it can neither split nor colour the message's line.
std::string Printable(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7)), '\0'};
      shown += octal;
    } else {
      shown += c;
    }
  }
  return shown;
}

// A complaint that names a switch, worded as getopt_long words it.
UiText Quoted(std::string_view before, const std::string& name, std::string_view after = "'") {
  return UiText::Own(before) + UiText::Narrow(Printable(name)) + UiText::Own(after);
}

bool ReadJobs(const std::string& text, unsigned& jobs) {
  if (text.empty() || text.size() > 3) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value < 1 || value > kMaxJobs) return false;
  jobs = value;
  return true;
}

class SwitchReader {
 public:
  explicit SwitchReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  SwitchedCommandLine Read() {
    bool switchesEnded = false;
    for (next_ = 0; next_ < arguments_.size() && !done_;) {
      const std::string& argument = arguments_[next_++];
      if (switchesEnded || argument == "-" || !argument.starts_with("-")) {
        command_.arguments.push_back(argument);
      } else if (argument == "--") {
        switchesEnded = true;
      } else if (argument.starts_with("--")) {
        ReadLong(argument.substr(2));
      } else {
        ReadShorts(argument.substr(1));
      }
    }
    if (command_.action == SwitchAction::kRunBatch) CheckStandardInput();
    if (command_.action != SwitchAction::kRunBatch) command_.arguments.clear();
    return std::move(command_);
  }

 private:
  // "--name", "--name=value" or "--name value"; the name may be a prefix of
  // one switch's long name.
  void ReadLong(const std::string& text) {
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const Switch* found = nullptr;
    int matches = 0;
    std::string candidates;
    for (const Switch& s : name.empty() ? std::span<const Switch>() : kSwitches) {
      if (s.longName == name) {
        found = &s;
        matches = 1;
        break;
      }
      if (s.longName.starts_with(name)) {
        if (!found) found = &s;
        ++matches;
        candidates += " '--" + std::string(s.longName) + "'";
      }
    }
    if (!found) {
      Refuse("--" + text, Quoted("認識できないオプションです '", "--" + text));
      return;
    }
    if (matches > 1) {
      Refuse("--" + name, Quoted("オプション '", "--" + name, "' はあいまいです。候補:") +
                              UiText::Narrow(candidates));
      return;
    }
    const std::string longName = "--" + std::string(found->longName);
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      if (!found->takesValue) {
        Refuse(longName, Quoted("オプション '", longName, "' には値を指定できません"));
        return;
      }
      value = text.substr(equals + 1);
    } else if (found->takesValue) {
      if (next_ < arguments_.size()) value = arguments_[next_++];
    }
    if (found->takesValue && (!value || (value->empty() && found->shortName == 'o'))) {
      Refuse(longName, Quoted("オプション '", longName, "' には値が必要です"));
      return;
    }
    Apply(*found, value);
  }

  // "-abc": switches without a value, up to one that takes the rest of the
  // argument, or else the next argument, for its value.
  void ReadShorts(const std::string& letters) {
    for (std::size_t at = 0; at < letters.size() && !done_; ++at) {
      const Switch* found = nullptr;
      for (const Switch& s : kSwitches)
        if (s.shortName > ' ' && s.shortName == letters[at]) found = &s;
      const std::string letter(1, letters[at]);
      if (!found) {
        Refuse(letter, Quoted("無効なオプションです -- '", letter));
        return;
      }
      if (!found->takesValue) {
        Apply(*found, std::nullopt);
        continue;
      }
      std::optional<std::string> value;
      if (at + 1 < letters.size())
        value = letters.substr(at + 1);
      else if (next_ < arguments_.size())
        value = arguments_[next_++];
      if (!value || (value->empty() && found->shortName == 'o'))
        Refuse(letter, Quoted("オプションには値が必要です -- '", letter));
      else
        Apply(*found, value);
      return;
    }
  }

  void Apply(const Switch& s, const std::optional<std::string>& value) {
    BatchSwitches& switches = command_.switches;
    switch (s.shortName) {
      case 'o': switches.outputDir = value; break;
      case 'c': switches.toStdout = true; break;
      case 'r': switches.recursive = true; break;
      case 'j':
        if (!ReadJobs(*value, switches.jobs))
          Refuse(*value, Quoted("同時に処理する数が正しくありません '", *value,
                                "'(1から256までの整数で指定してください)"));
        break;
      case 'f':
        switches.force = true;
        switches.noClobber = false;
        break;
      case 'n':
        switches.noClobber = true;
        switches.force = false;
        break;
      case 'q':
        switches.quiet = true;
        switches.verbose = false;
        break;
      case 'v':
        switches.verbose = true;
        switches.quiet = false;
        break;
      case 'h': Finish(SwitchAction::kShowHelp); break;
      case 'V': Finish(SwitchAction::kShowVersion); break;
      case '\0': ReadArchiver(*value); break;
      case '\1': ReadFormat(*value); break;
      case '\2': switches.skipHidden = true; break;
    }
  }

  // Standard input holds one deck, and its notes go to standard output.
  void CheckStandardInput() {
    const auto dashes = std::count(command_.arguments.begin(), command_.arguments.end(), "-");
    if (dashes > 1)
      Refuse("-", UiText::Own("「-」(標準入力)は1回しか指定できません"));
    else if (dashes == 1 && command_.switches.outputDir && !command_.switches.toStdout)
      Refuse("-o", UiText::Own("「-」(標準入力)の資料のノートは標準出力に書き出すので、-o "
                               "は使えません"));
  }

  void ReadFormat(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kFormatNames); ++i) {
      if (name == kFormatNames[i]) {
        command_.switches.format = static_cast<NotesFormat>(i);
        return;
      }
    }
    Refuse(name, Quoted("形式が正しくありません '", name,
                        "'(text、jsonl、markdown のどれかを指定してください)"));
  }

  // The library by the name the program loads, in any case.
  void ReadArchiver(const std::string& name) {
    for (const char* known : kArchiverNames) {
      if (::strcasecmp(name.c_str(), known) == 0) {
        command_.switches.archiver = known;
        return;
      }
    }
    Refuse(name, Quoted("アーカイバが正しくありません '", name,
                        "'(7-zip32.dll か UNZIP32.DLL を指定してください)"));
  }

  void Finish(SwitchAction action) {
    command_.action = action;
    done_ = true;
  }

  void Refuse(const std::string& named, const UiText& message) {
    command_.refusedSwitch = named;
    command_.refusal = message;
    Finish(SwitchAction::kRefuse);
  }

  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  bool done_ = false;
  SwitchedCommandLine command_;
};

}  // namespace

SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments) {
  return SwitchReader(arguments).Read();
}

}  // namespace command
