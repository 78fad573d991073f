// A folder of a job's own for what it writes before the result is final, removed with all that
// is left in it when the job ends.
#pragma once

#include <string>

namespace lumidoc::viewer {

class ScratchFolder {
 public:
  // A new folder named "<prefixo>XXXXXX" inside `pasta` (made first when missing). Raises
  // std::runtime_error naming `pasta` when it cannot be made.
  ScratchFolder(const std::string &pasta, const std::string &prefixo);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  const std::string &caminho() const { return caminho_; }

 private:
  std::string caminho_;
};

}  // namespace lumidoc::viewer
