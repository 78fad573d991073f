/*
 * Keeps one process-wide record of the font families asked for and of text that its face could not
 * show, and tells a hook when a request goes beyond the faces. Both note functions take the same
 * path: lock, return if the event is already recorded, else record it, copy the hook, unlock and
 * call the copy.
 */
#include "FontUsage.h"

#include <algorithm>
#include <mutex>

namespace lumidoc::report {

namespace {

struct State {
  std::mutex mutex;
  FontUsage use;
  std::function<void()> hook;
};

State &Shared() {
  static State *state = new State;  // used until the process ends
  return *state;
}

bool Contains(const std::vector<QString> &list, const QString &name) {
  return std::any_of(list.begin(), list.end(), [&](const QString &entry) {
    return entry.compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace

const FontUsage &FontUsage::Current() { return Shared().use; }

void FontUsage::OnBeyondFaces(std::function<void()> hook) {
  State &state = Shared();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.hook = std::move(hook);
}

void FontUsage::NoteFamily(const QString &requested, const QString &resolved) {
  State &state = Shared();
  std::function<void()> hook;
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    const bool same = requested.compare(resolved, Qt::CaseInsensitive) == 0;
    std::vector<QString> &list = same ? state.use.families : state.use.substituted;
    if (Contains(list, requested)) return;
    list.push_back(requested);
    if (!same) hook = state.hook;
  }
  // Called after the lock is released: a hook that notes another family or installs a new hook
  // would otherwise deadlock on the non-recursive mutex.
  if (hook) hook();
}

void FontUsage::NoteMissingCharacter() {
  State &state = Shared();
  std::function<void()> hook;
  {
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (state.use.missingCharacters) return;
    state.use.missingCharacters = true;
    hook = state.hook;
  }
  if (hook) hook();
}

}  // namespace lumidoc::report
