/*
 * Takes a command line from its words to an exit code. RunVsnews parses the words, answers
 * --version and --help itself, and finds the command; RunCommand then opens a session, checks the
 * words against what the command accepts, enters the folder, loads the configuration if the
 * command needs it, and runs it. An exception thrown by the command ends as a refusal with a
 * message.
 */
#include "scripting/vsnews.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "common/program_info.h"
#include "common/safe_text.h"
#include "platform/dos_errors.h"
#include "platform/message_lines.h"
#include "scripting/vsnews_args.h"
#include "scripting/vsnews_commands.h"
#include "scripting/vsnews_session.h"

namespace scripting {
namespace {

// What the command line gives a command, checked before the command does
// anything: the number of words, the options it takes, the words that must be
// numbers. A usage error leaves the board untouched.
std::optional<int> CheckCommandLine(Session& s, const Command& cmd) {
  const Args& a = s.args();
  // positional[0] is the command itself. RunVsnews has already turned away an empty list, which
  // would make this subtraction wrap round.
  const size_t args = a.positional.size() - 1;
  if (static_cast<int>(args) < cmd.minArgs || static_cast<int>(args) > cmd.maxArgs) {
    return s.Usage(args < static_cast<size_t>(cmd.minArgs) ? "too few arguments" : "too many arguments");
  }
  // Bits given but not accepted: with --json and --wrap given to a command that takes only --json,
  // the --wrap bit is left. The loop names the lowest such bit, and finds one because `extra` is
  // not zero.
  if (const unsigned extra = a.given & ~cmd.options) {
    for (unsigned flag = 1; flag <= extra; flag <<= 1) {
      if (extra & flag) return s.Usage(std::string(OptionName(static_cast<Opt>(flag))) + " has no meaning here");
    }
  }
  for (size_t i = 1; i <= args && i <= static_cast<size_t>(cmd.numbers); ++i) {
    if (!IsNumberWord(a.positional[i])) return s.Usage("\"" + a.positional[i] + "\" is not an item number");
  }
  for (const auto& [value, name] : {std::pair{&a.at, "--at"}, std::pair{&a.item, "--item"}}) {
    if (*value && !IsNumberWord(**value)) return s.Usage(std::string(name) + " " + **value + ": not a number");
  }
  return std::nullopt;
}

int RunCommand(const Args& args, const Command& command, Streams io) {
  Session session(args, command, io);
  if (const auto code = CheckCommandLine(session, command)) return *code;
  // Comes after the check, so a usage error is reported without leaving the folder. The change
  // lasts beyond this call, and later relative paths start from the new folder.
  if (!args.dir.empty() && chdir(args.dir.c_str()) != 0) {
    return session.Refuse("cannot work in " + args.dir + ": " + std::strerror(errno));
  }
  if (command.needsBoard && !session.LoadConfig()) return kRefused;
  try {
    return command.run(session);
  } catch (const platform::IoError& e) {
    return session.Refuse(e.file + ": " + platform::DosErrorText(e.code) + "; nothing was changed");
  } catch (const std::exception& e) {
    return session.Refuse(e.what());
  }
}

}  // namespace

int RunVsnews(const std::vector<std::string>& argList, Streams io) {
  auto parsed = ParseArgs(argList);
  if (auto* e = std::get_if<UsageError>(&parsed)) {
    io.err << platform::MessageText("vsnews: ", common::SafeText(e->message), " (see vsnews --help)");
    return kUsage;
  }
  const Args& args = std::get<Args>(parsed);
  if (args.version) {
    io.out << common::VersionLine("vsnews");
    return kDone;
  }
  const Command* command = args.positional.empty() ? nullptr : FindCommand(args.positional[0]);
  // Comes before the tests for a missing or unknown command, so --help works alone, and a
  // command's help needs none of its arguments.
  if (args.help) {
    if (command && command->needsBoard) {
      CommandHelp(io.out, *command);
    } else {
      GeneralHelp(io.out);
    }
    return kDone;
  }
  if (args.positional.empty()) {
    io.err << "vsnews: a command is needed (see vsnews --help)\n";
    return kUsage;
  }
  if (!command) {
    io.err << platform::MessageText("vsnews: ", "unknown command \"" + common::SafeText(args.positional[0]) + "\"",
                                    " (see vsnews --help)");
    return kUsage;
  }
  return RunCommand(args, *command, io);
}

}  // namespace scripting
