#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

namespace pavlshape::cli {
namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw OutputError("cannot write " + what + ": " + std::strerror(error));
}

}  // namespace

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // stdio rather than a stream: every failing call leaves its reason in errno.
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) Fail(path.string(), errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const int write_error = errno;
  // A full disk often shows only when the buffer is flushed at close.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written) Fail(path.string(), write_error);
  if (!closed) Fail(path.string(), errno);
}

void WriteStdout(const std::string& text) {
  errno = 0;
  std::cout << text;
  if (!std::cout) Fail("to standard output", errno);
  FinishStdout();
}

void FinishStdout() {
  errno = 0;
  const bool flushed = static_cast<bool>(std::cout.flush());
  const int error = errno;
  if (!flushed || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // No reason is known when the failure was an earlier write of the stream.
    if (error != 0) Fail("to standard output", error);
    throw OutputError("cannot write to standard output");
  }
}

}  // namespace pavlshape::cli
