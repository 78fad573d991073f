// What layout has asked of the system's fonts in this process: the families requested, and
// whether any text needed more than the faces themselves give (a family resolved to another
// one, or a character its face lacks, drawn from a fallback font). A program that ran on a
// reduced font configuration learns from this whether its output is what the whole system
// configuration gives.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace lumidoc::report {

struct FontUsage {
  std::vector<QString> families;     // resolved to themselves, in the order first asked for
  std::vector<QString> substituted;  // resolved to another family
  bool missingCharacters = false;

  // The record of this process.
  static const FontUsage &Current();
  // Called (once per event) when a family is substituted or a character is missing; the
  // reduced configuration hands the job over to the whole one here.
  static void OnBeyondFaces(std::function<void()> hook);

  static void NoteFamily(const QString &requested, const QString &resolved);
  static void NoteMissingCharacter();
};

}  // namespace lumidoc::report
