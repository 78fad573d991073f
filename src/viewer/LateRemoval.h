// Files removed by a process of their own while a batch goes on. Freeing a file's blocks can take
// milliseconds (a file system mounted with online discard, writeback of a file just renamed over);
// a batch that replaced every old PDF in its own process one by one would wait for each. The
// helper process is forked when the object is made (before any thread or worker: make it first)
// and removes the files it is handed on several threads, so that those waits overlap each other
// and the batch.
#pragma once

#include <sys/types.h>

#include <string>

namespace lumidoc::viewer {

class LateRemoval {
 public:
  // `linhas`: how many removals may wait at once. Without a helper (fork failed), Remover removes
  // at once.
  explicit LateRemoval(int linhas);
  // Waits until every file handed over is removed.
  ~LateRemoval();
  LateRemoval(const LateRemoval &) = delete;
  LateRemoval &operator=(const LateRemoval &) = delete;

  // Removes `caminho` soon; what is no longer there is ignored.
  void Remover(const std::string &caminho);

 private:
  pid_t ajudante_ = -1;
  int canal_ = -1;  // to the helper: each path followed by '\0'
};

}  // namespace lumidoc::viewer
