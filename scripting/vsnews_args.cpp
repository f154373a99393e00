/*
 * Turns the words of the command line into an Args, or into the first usage error met. ParseArgs
 * stores each value and also sets a bit in `given` for the options that only some commands take;
 * the caller compares those bits with the command's own set, and OptionName turns a bit back into
 * a name for the message. Values stay text here, except for --wait; ParseColours reads a colour
 * list separately.
 */
#include "scripting/vsnews_args.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace scripting {

// Two spellings can share a bit: --colors is reported as --colours.
std::string_view OptionName(Opt flag) {
  switch (flag) {
    case kJson: return "--json";
    case kWrap: return "--wrap";
    case kHeader: return "--header";
    case kColours: return "--colours";
    case kAt: return "--at";
    case kItem: return "--item";
    case kOutput: return "--output";
    case kUrl: return "--url";
    case kTitle: return "--title";
    case kFeed: return "--feed";
    case kFormat: return "--format";
    case kSince: return "--since";
    case kIfNone: return "--if-none";
    case kDropfile: return "--dropfile";
    case kCaller: return "--caller";
    case kCharset: return "--charset";
    case kIdle: return "--idle";
    case kKeepControlCodes: return "--keep-control-codes";
  }
  return "";
}

namespace {

// The options that carry a value, and where it goes.
struct ValueOption {
  std::string_view name;
  // A pointer to the member lets one loop in ParseArgs fill any of these fields; a new option with
  // a value needs a row in the table, not a new branch.
  std::optional<std::string> Args::*into;
  Opt flag;
};
constexpr ValueOption kValueOptions[] = {
    {"--header", &Args::header, kHeader},
    {"--colours", &Args::colours, kColours},
    {"--colors", &Args::colours, kColours},
    {"--at", &Args::at, kAt},
    {"--item", &Args::item, kItem},
    {"--output", &Args::output, kOutput},
    {"--url", &Args::url, kUrl},
    {"--title", &Args::title, kTitle},
    {"--feed", &Args::feed, kFeed},
    {"--format", &Args::format, kFormat},
    {"--since", &Args::since, kSince},
    {"--if-none", &Args::ifNone, kIfNone},
    {"--dropfile", &Args::dropfile, kDropfile},
    {"--caller", &Args::caller, kCaller},
    {"--charset", &Args::charset, kCharset},
    {"--idle", &Args::idle, kIdle},
};

std::optional<UsageError> ReadWait(const std::string& v, Args& a) {
  char* end = nullptr;
  errno = 0;
  const double s = std::strtod(v.c_str(), &end);
  // An empty text has to be tested by itself, since strtod then stops at the end as it does after
  // a good number. !(s >= 0) also refuses NaN, for which s < 0 would be false; the upper bound
  // refuses infinity.
  if (v.empty() || *end != '\0' || errno != 0 || !(s >= 0) || s > 86400) {
    return UsageError{"--wait needs a number of seconds from 0 to 86400, not \"" + v + "\""};
  }
  a.wait = s;
  return std::nullopt;
}

}  // namespace

std::variant<Args, UsageError> ParseArgs(const std::vector<std::string>& args) {
  Args a;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" and an empty word count as arguments. A negative number does not: "-5" is an
    // unknown option unless "--" stands before it.
    if (optionsEnd || word == "-" || word.empty() || word[0] != '-') {
      a.positional.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnd = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> inlineValue;
    if (word.rfind("--", 0) == 0) {
      // Only the first "=" divides, so --title=a=b gives "a=b". Short options are not divided.
      const size_t eq = word.find('=');
      if (eq != std::string::npos) {
        name = word.substr(0, eq);
        inlineValue = word.substr(eq + 1);
      }
    }
    // Moves i past the word it takes, so it may be called only once per option. The next word is
    // taken even if it looks like an option: --title --json makes "--json" the title. An inline
    // value may be empty, which is not the same as missing.
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    bool* flagInto = nullptr;
    unsigned flag = 0;
    if (name == "-h" || name == "--help") {
      flagInto = &a.help;
    } else if (name == "-V" || name == "--version") {
      flagInto = &a.version;
    } else if (name == "--json") {
      flagInto = &a.json, flag = kJson;
    } else if (name == "--wrap") {
      flagInto = &a.wrap, flag = kWrap;
    } else if (name == "--keep-control-codes") {
      flagInto = &a.keepControlCodes, flag = kKeepControlCodes;
    }
    if (flagInto) {
      if (inlineValue) return UsageError{name + " takes no value"};
      *flagInto = true;
      a.given |= flag;
      continue;
    }
    std::optional<std::string> v;
    // These three set no bit in `given`, so the check of a command's options does not see them.
    if (name == "-C" || name == "--database" || name == "--wait") {
      v = value();
      if (!v) return UsageError{name + " needs a value"};
      if (name == "-C") {
        a.dir = *v;
      } else if (name == "--database") {
        a.database = *v;
      } else if (auto problem = ReadWait(*v, a)) {
        return *problem;
      }
      continue;
    }
    const ValueOption* option = nullptr;
    for (const ValueOption& o : kValueOptions) {
      if (o.name == name) option = &o;
    }
    if (!option) return UsageError{"unknown option " + name};
    // A repeated option overwrites the earlier value, so the last one counts.
    a.*(option->into) = value();
    if (!(a.*(option->into))) return UsageError{name + " needs a value"};
    a.given |= option->flag;
  }
  return a;
}

std::variant<Colours, std::string> ParseColours(const std::string& text) {
  std::vector<long> v;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) {
    // At most three digits get through, so stol cannot overflow.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) {
      return "--colours " + text + ": \"" + part + "\" is not a colour number";
    }
    v.push_back(std::stol(part));
  }
  // getline gives no empty part after a final comma, so "1,2,3,4," also yields four numbers and
  // needs the second test.
  if (v.size() != 4 || (!text.empty() && text.back() == ',')) {
    return "--colours " + text + ": four numbers are needed: header,line,text,background";
  }
  static constexpr const char* kNames[] = {"header", "line", "text", "background"};
  for (size_t i = 0; i < 4; ++i) {
    // The background, at index 3, stops at 7: "7,15,7,8" is refused for its 8, while 8 would do in
    // the other places. These limits also make the casts to uint8_t below lossless.
    const long top = i == 3 ? 7 : 15;
    if (v[i] > top) {
      return "--colours " + text + ": the " + std::string(kNames[i]) + " colour " + std::to_string(v[i]) +
             " is out of range (0 to " + std::to_string(top) + ")";
    }
  }
  return Colours{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                 static_cast<uint8_t>(v[3])};
}

// Only exactly 1 is singular: 0.5 gives "0.5 seconds". The stream's default precision keeps six
// significant digits.
std::string Seconds(double s) {
  std::ostringstream out;
  out << s << (s == 1 ? " second" : " seconds");
  return out.str();
}

}  // namespace scripting
