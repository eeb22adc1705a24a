/*
 * Parses each option spec once, at construction, into a name and the way its value is given.
 * Answer checks argv against those specs before the tool reads its own arguments, and it only
 * checks, storing no values. Refuse and Number print the usage for errors the tool finds
 * afterwards.
 */
#include "ToolUsage.h"

#include <cstdio>
#include <utility>

#include "core/NumberText.h"

namespace TeskTools {

ToolUsage::ToolUsage(std::string theName, std::string theSynopsis, std::vector<std::string> theOptions)
    : mName(std::move(theName)), mSynopsis(std::move(theSynopsis)) {
  for (const std::string& anOption : theOptions) {
    // The name ends at the first space, '=' or '['. "-recnum[=n]" gives "-recnum" with an optional
    // value, and "--no-pak" keeps the whole spec with no value.
    const size_t anEnd = anOption.find_first_of(" =[");
    Value aValue = Value::None;
    if (anEnd != std::string::npos && anOption[anEnd] == ' ') aValue = Value::Next;
    if (anEnd != std::string::npos && anOption[anEnd] == '=') aValue = Value::Joined;
    if (anEnd != std::string::npos && anOption[anEnd] == '[') aValue = Value::Optional;
    mOptions.push_back({anOption.substr(0, anEnd), aValue});
  }
}

std::string ToolUsage::Text() const { return "usage: " + mName + " " + mSynopsis + "\n"; }

int ToolUsage::Refuse() const {
  std::fputs(Text().c_str(), stderr);
  return 2;
}

int ToolUsage::Number(const std::string& theOption, const std::string& theValue, int theMin, int theMax,
                      int* theNumber) const {
  // ReadInteger succeeding means the value is usable, so -1 tells the caller to go on.
  if (Tesk::ReadInteger(theValue, theMin, theMax, theNumber)) return -1;
  // "--size abc", "--chapters=abc": a joined value follows its option as the user wrote it.
  const bool isJoined = !theOption.empty() && (theOption.back() == '=' || theOption.back() == ':');
  std::fprintf(stderr, "%s: %s%s%s: not a number from %d to %d\n", mName.c_str(), theOption.c_str(),
               isJoined ? "" : " ", theValue.c_str(), theMin, theMax);
  return Refuse();
}

int ToolUsage::Answer(int argc, char** argv) const {
  std::string aRefused;
  for (int i = 1; i < argc; ++i) {
    const std::string anArg = argv[i];
    // Help is checked even after a refusal, so "--bogus --help" still prints the usage to standard
    // output and returns 0.
    if (anArg == "--help" || anArg == "-h") {
      std::fputs(Text().c_str(), stdout);
      return 0;
    }
    // Arguments not starting with '-' are positional and skipped, and after the first refusal no
    // further option is examined.
    if (anArg.empty() || anArg[0] != '-' || !aRefused.empty()) continue;
    const Option* aTaken = nullptr;
    for (const Option& o : mOptions) {
      // "--chapters=1,2" matches a Joined or Optional option named "--chapters". A bare name
      // matches any option except a Joined one, and "=value" on a None or Next option matches
      // nothing, so it is reported as unknown.
      const bool isJoined = anArg.size() > o.mName.size() && anArg.compare(0, o.mName.size(), o.mName) == 0 &&
                            anArg[o.mName.size()] == '=';
      if ((anArg == o.mName && o.mValue != Value::Joined) ||
          (isJoined && (o.mValue == Value::Joined || o.mValue == Value::Optional)))
        aTaken = &o;
    }
    if (aTaken == nullptr) {
      aRefused = "unknown option " + anArg;
    } else if (aTaken->mValue == Value::Next) {
      // Its value is the next argument, whatever it reads like.
      if (++i == argc) aRefused = anArg + " needs a value";
    }
  }
  if (aRefused.empty()) return -1;
  std::fprintf(stderr, "%s: %s\n", mName.c_str(), aRefused.c_str());
  return Refuse();
}

}  // namespace TeskTools
