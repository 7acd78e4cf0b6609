// Runs the pavlshape executable as a user would and collects what it printed.
#ifndef PAVLSHAPE_TOOLS_TESTS_RUN_P_H
#define PAVLSHAPE_TOOLS_TESTS_RUN_P_H

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pavlshape::cli::test {

// status stays -1 unless the command exits normally, so a test that expects 0 also catches a run
// that never finished.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes one shell word: inside single quotes the shell expands nothing, and an embedded quote
// closes the string, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
inline std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A fresh directory under the system temp directory, unique per test.
inline std::filesystem::path TempDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("pavlshape-tools-" + name + "-" + std::to_string(static_cast<long>(::getpid())));
  // Clears what an earlier process with the same pid may have left; a second call with the same
  // name in one process empties the directory too.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline Result RunCommand(const std::string& program, const std::vector<std::string>& args) {
  // Gives successive runs in one process their own capture files, while the pid keeps parallel
  // test processes apart.
  static int counter = 0;
  const auto dir = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(counter++);
  const auto out = dir / ("pavlshape-run-" + tag + ".out");
  const auto err = dir / ("pavlshape-run-" + tag + ".err");
  std::string cmd = Quote(program);
  for (const std::string& a : args) cmd += " " + Quote(a);
  // Input comes from /dev/null, so a program that reads it gets end of file instead of waiting.
  cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

inline Result RunCli(const std::vector<std::string>& args) { return RunCommand(PAVLSHAPE_CLI_PATH, args); }

// Whether a tool found at configure time is usable.
inline bool Found(const std::string& path) {
  // CMake stores a name ending in NOTFOUND when its search fails.
  return !path.empty() && path.find("NOTFOUND") == std::string::npos && std::filesystem::exists(path);
}

}  // namespace pavlshape::cli::test

#endif
