// What this process writes to standard error while the object lives, read through a pipe: unlike a
// capture into a file, it keeps what is said while no file can grow (FullDisk's file size limit).
#pragma once

#include <string>
#include <thread>

namespace TeskTest {

class StderrPipe {
 public:
  StderrPipe();
  ~StderrPipe();  // standard error given back
  StderrPipe(const StderrPipe&) = delete;
  StderrPipe& operator=(const StderrPipe&) = delete;

  // Standard error given back, and what came through the pipe.
  std::string Text();

 private:
  int mSaved = -1;
  int mRead = -1;
  std::thread mReader;
  std::string mText;
};

}  // namespace TeskTest
