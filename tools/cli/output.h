// Writing the tool's results: a file or standard output, every failure
// reported with the system's reason.
#ifndef PAVLSHAPE_CLI_OUTPUT_H
#define PAVLSHAPE_CLI_OUTPUT_H

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pavlshape::cli {

// A result that could not be written; the message names the file and says why.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes `text` to `path`, replacing the file. Throws OutputError
// ("cannot write PATH: REASON") when it cannot be opened, written or closed.
void WriteFile(const std::filesystem::path& path, const std::string& text);

// Writes `text` to standard output and flushes it. Throws OutputError when
// the stream fails (a full disk, a closed pipe).
void WriteStdout(const std::string& text);

// Flushes standard output and throws OutputError when anything written to
// it since the start failed.
void FinishStdout();

}  // namespace pavlshape::cli

#endif
