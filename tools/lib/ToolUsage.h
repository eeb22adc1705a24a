// What every tool answers before it touches anything: --help (or -h) prints its usage on standard
// output and ends with status 0; an option it does not take prints the usage on standard error and
// ends with status 2. Neither writes a file.
#pragma once

#include <string>
#include <vector>

namespace TeskTools {

class ToolUsage {
 public:
  // theSynopsis follows "usage: <theName> " (further lines are written as they are). theOptions
  // are the options the tool takes, as the usage writes them: "--no-pak" alone, "--preview dir"
  // with the next argument as its value, "--chapters=list" with its value after the '=', and
  // "-recnum[=n]" with or without one.
  ToolUsage(std::string theName, std::string theSynopsis, std::vector<std::string> theOptions = {});

  // Looks at the arguments only: -1 when the tool is to go on with them; otherwise the status to
  // end with, the usage printed (help asked for, an option the tool does not take, or one that
  // lacks its value).
  int Answer(int argc, char** argv) const;
  // For arguments the tool cannot use (too few, too many): the usage on standard error; 2.
  int Refuse() const;
  // theValue, given to theOption ("--size", or "--chapters=" where the value is joined to it), read
  // whole as a number from theMin to theMax into *theNumber: -1 when it is one, for the tool to go
  // on; otherwise what is wrong and the usage on standard error, and 2, the status of an option the
  // tool does not take.
  int Number(const std::string& theOption, const std::string& theValue, int theMin, int theMax,
             int* theNumber) const;

  std::string Text() const;

 private:
  enum class Value { None, Next, Joined, Optional };
  struct Option {
    std::string mName;
    Value mValue;
  };

  std::string mName;
  std::string mSynopsis;
  std::vector<Option> mOptions;
};

}  // namespace TeskTools
