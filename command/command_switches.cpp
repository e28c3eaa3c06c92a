/*
 * Turns the words of a command line into an action, the switches for a batch and the decks in the
 * order typed. One pass sorts each word into a deck or a switch; a switch is looked up in one
 * table, given its value and stored by Apply. The long and short readers move the same position as
 * the main loop, so a value taken from the next word is not read again as a deck. Help, version
 * and a refusal end the pass at once, while the check of "-" waits for its end, when all decks and
 * switches are known.
 */
#include "command/command_switches.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <span>
#include <string_view>

#include "command/format_choices.h"
#include "messages/control_escapes.h"

namespace command {

namespace {

// Every switch, told apart by this alone: a short name is a letter as
// typed, and a switch without one is known by its long name only.
enum class SwitchId {
  kOutputDir,
  kStdout,
  kRecursive,
  kJobs,
  kForce,
  kNoClobber,
  kQuiet,
  kVerbose,
  kHelp,
  kVersion,
  kArchiver,
  kFormat,
  kSkipHidden,
};

struct Switch {
  SwitchId id;
  char shortName;  // '\0' for none
  std::string_view longName;
  bool takesValue;
};

// Short names must stay unique: ReadShorts does not stop at a match, so the later of two equal
// letters would win. A new long name can make a prefix that worked before ambiguous.
constexpr Switch kSwitches[] = {
    {SwitchId::kOutputDir, 'o', "output-dir", true},
    {SwitchId::kStdout, 'c', "stdout", false},
    {SwitchId::kRecursive, 'r', "recursive", false},
    {SwitchId::kJobs, 'j', "jobs", true},
    {SwitchId::kForce, 'f', "force", false},
    {SwitchId::kNoClobber, 'n', "no-clobber", false},
    {SwitchId::kQuiet, 'q', "quiet", false},
    {SwitchId::kVerbose, 'v', "verbose", false},
    {SwitchId::kHelp, 'h', "help", false},
    {SwitchId::kVersion, 'V', "version", false},
    {SwitchId::kArchiver, '\0', "archiver", true},
    {SwitchId::kFormat, '\0', "format", true},
    {SwitchId::kSkipHidden, '\0', "skip-hidden", false},
};

bool SameName(std::string_view a, std::string_view b) { return a == b; }

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts are needed since std::tolower is undefined for a negative char.
bool SameNameAnyCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The entry of `table` whose name is `name`; null when none is.
template <class Entry>
const Entry* FindByName(std::span<const Entry> table, std::string_view name,
                        bool (*same)(std::string_view, std::string_view)) {
  // The result points into the table and Apply keeps it in the switches, so the table must outlive
  // them.
  for (const Entry& entry : table)
    if (same(entry.name, name)) return &entry;
  return nullptr;
}

// The switch as typed, with control characters escaped.
std::string Printable(const std::string& name) {
  return messages::EscapeControls(name, messages::EscapeStyle::kOctal);
}

// A complaint that names a switch, worded as getopt_long words it.
UiText Quoted(std::string_view before, const std::string& name, std::string_view after = "'") {
  return UiText::Own(before) + UiText::Narrow(Printable(name)) + UiText::Own(after);
}

bool ReadJobs(const std::string& text, unsigned& jobs) {
  // Three characters at most keep the sum below 1000, so it cannot overflow: "256" runs through 2,
  // 25 and 256. "004" is read as 4, but "0004" is refused.
  if (text.empty() || text.size() > 3) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Zero is refused because in BatchSwitches it stands for no -j given. `jobs` is left as it was
  // on each refusal.
  if (value < 1 || value > kMaxJobs) return false;
  jobs = value;
  return true;
}

// Good for one Read: the result is moved out at the end, and the arguments are held by reference,
// so they must outlive the reader.
class SwitchReader {
 public:
  explicit SwitchReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  SwitchedCommandLine Read() {
    bool switchesEnded = false;
    for (next_ = 0; next_ < arguments_.size() && !done_;) {
      const std::string& argument = arguments_[next_++];
      // An empty argument does not start with "-" and so counts as a deck. After a first "--" this
      // test takes everything, a second "--" included.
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
    // Tested anew, not as an else, since CheckStandardInput may just have turned the run into a
    // refusal.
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
    // An empty name, as in "--=x", searches nothing; otherwise it would be a prefix of every
    // switch.
    for (const Switch& s : name.empty() ? std::span<const Switch>() : kSwitches) {
      // An exact name wins over prefix matches already counted, so the count goes back to 1.
      if (s.longName == name) {
        found = &s;
        matches = 1;
        break;
      }
      // "--ver" fits verbose and version, which makes two matches and a refusal listing both;
      // "--verb" leaves one.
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
    // From here on messages give the full name, even when a prefix was typed.
    const std::string longName = "--" + std::string(found->longName);
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      if (!found->takesValue) {
        Refuse(longName, Quoted("オプション '", longName, "' には値を指定できません"));
        return;
      }
      value = text.substr(equals + 1);
    } else if (found->takesValue) {
      // The next argument is taken whatever it looks like: "--jobs -q" hands "-q" to ReadJobs,
      // which refuses it.
      if (next_ < arguments_.size()) value = arguments_[next_++];
    }
    if (found->takesValue && (!value || (value->empty() && found->id == SwitchId::kOutputDir))) {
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
      // Entries without a short name hold '\0', which must not match a character of the argument.
      for (const Switch& s : kSwitches)
        if (s.shortName != '\0' && s.shortName == letters[at]) found = &s;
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
      // In "-fj4", f is applied first, then j takes "4". An equals sign is not stripped here:
      // "-j=4" passes "=4" on, which is no number.
      if (at + 1 < letters.size())
        value = letters.substr(at + 1);
      else if (next_ < arguments_.size())
        value = arguments_[next_++];
      if (!value || (value->empty() && found->id == SwitchId::kOutputDir))
        Refuse(letter, Quoted("オプションには値が必要です -- '", letter));
      else
        Apply(*found, value);
      return;
    }
  }

  // Both readers refuse a missing value before they call this, so the cases of switches that take
  // one may dereference `value` unchecked.
  void Apply(const Switch& s, const std::optional<std::string>& value) {
    BatchSwitches& switches = command_.switches;
    switch (s.id) {
      case SwitchId::kOutputDir: switches.outputDir = value; break;
      case SwitchId::kStdout: switches.toStdout = true; break;
      case SwitchId::kRecursive: switches.recursive = true; break;
      case SwitchId::kJobs:
        if (!ReadJobs(*value, switches.jobs))
          Refuse(*value, Quoted("同時に処理する数が正しくありません '", *value,
                                "'(1から256までの整数で指定してください)"));
        break;
      case SwitchId::kForce:
        switches.force = true;
        switches.noClobber = false;
        break;
      case SwitchId::kNoClobber:
        switches.noClobber = true;
        switches.force = false;
        break;
      case SwitchId::kQuiet:
        switches.quiet = true;
        switches.verbose = false;
        break;
      case SwitchId::kVerbose:
        switches.verbose = true;
        switches.quiet = false;
        break;
      case SwitchId::kHelp: Finish(SwitchAction::kShowHelp); break;
      case SwitchId::kVersion: Finish(SwitchAction::kShowVersion); break;
      case SwitchId::kArchiver:
        // The library by the name the program loads, in any case.
        if (const Archiver* found = FindByName(Archivers(), *value, SameNameAnyCase))
          switches.archiver = found;
        else
          Refuse(*value, Quoted("アーカイバが正しくありません '", *value,
                                "'(7-zip32.dll か UNZIP32.DLL を指定してください)"));
        break;
      case SwitchId::kFormat:
        if (const NotesFormat* found = FindByName(NotesFormats(), *value, SameName))
          switches.format = found;
        else
          // The names from the table, already in the user's language.
          Refuse(*value,
                 Quoted("形式が正しくありません '", *value, "") + UiText::Own(FormatRefusalEnd()));
        break;
      case SwitchId::kSkipHidden: switches.skipHidden = true; break;
    }
  }

  // Standard input holds one deck, and its notes go to standard output.
  void CheckStandardInput() {
    // A "-" that came after "--" is counted too. With -c as well, -o is let through, because the
    // notes then go to standard output anyway.
    const auto dashes = std::count(command_.arguments.begin(), command_.arguments.end(), "-");
    if (dashes > 1)
      Refuse("-", UiText::Own("「-」(標準入力)は1回しか指定できません"));
    else if (dashes == 1 && command_.switches.outputDir && !command_.switches.toStdout)
      Refuse("-o", UiText::Own("「-」(標準入力)の資料のノートは標準出力に書き出すので、-o "
                               "は使えません"));
  }

  void Finish(SwitchAction action) {
    command_.action = action;
    done_ = true;
  }

  // Ends the pass but not the calling method, which must itself do nothing more with the switch.
  void Refuse(const std::string& named, const UiText& message) {
    command_.refusedSwitch = named;
    command_.refusal = message;
    Finish(SwitchAction::kRefuse);
  }

  const std::vector<std::string>& arguments_;
  // The first argument not yet taken; Read, ReadLong and ReadShorts all advance it.
  std::size_t next_ = 0;
  bool done_ = false;
  SwitchedCommandLine command_;
};

}  // namespace

SwitchedCommandLine ReadSwitches(const std::vector<std::string>& arguments) {
  return SwitchReader(arguments).Read();
}

}  // namespace command
