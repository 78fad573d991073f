// A straightforward transcription of the tag reader's cutting rule: copies, a re-scan from
// the start for every item, and names matched exactly. The tests and the fuzz target run the
// real reader beside it and require the same results.
#pragma once

#include <string>

#include "LmdUtil.h"

namespace lumidoc::reference {

// Cuts nested groups out of a text by plain searching, with 1-based positions where 0 means not
// found. rExtrai takes its source from level n - 1 and keeps the cut item both as level n and as
// grupo; Conteudo then reads one tag out of grupo. So an outer level has to be cut before an inner
// one, and a group before its tags.
constexpr long long kMax = 1LL << 60;

inline size_t Pos(const std::string &sub, const std::string &s) {
  if (sub.empty()) return 0;
  const size_t p = s.find(sub);
  return p == std::string::npos ? 0 : p + 1;
}

// Positions below 1 are clamped and substr stops at the end of the text, so kMax as the count
// means everything that is left.
inline std::string Copy(const std::string &s, long long position, long long count) {
  if (count <= 0) return "";
  if (position < 1) position = 1;
  if (static_cast<size_t>(position) > s.size()) return "";
  return s.substr(static_cast<size_t>(position - 1), static_cast<size_t>(count));
}

class ReferenceReader {
 public:
  std::string arquivo, grupo;
  std::string nivel[11];

  std::string rExtrai(int n, std::string tagInicio, std::string tagFim, int item) {
    nivel[0] = arquivo;
    if (Trim(tagFim).empty()) tagFim = tagInicio;
    const std::string F = Trim(tagFim), S = Trim(tagInicio);
    const long long L = static_cast<long long>(F.size());
    std::string T = nivel[n - 1];
    grupo = "";
    for (int k = 1; k <= item - 1; ++k) {
      // The closing tag is L + 3 characters long, so this lands just behind it. With no closing
      // tag p is 0 and the skip still drops L + 2 characters, 5 for det. The colon form accepted
      // by the cut below does not count here.
      const long long p = static_cast<long long>(Pos("</" + F + ">", T));
      T = Copy(T, p + L + 3, kMax);
    }
    long long j = static_cast<long long>(Pos("</" + F + ">", T));
    if (j == 0) j = static_cast<long long>(Pos("</" + F + ":", T));
    T = Copy(T, 1, j + L + 3);
    long long i = static_cast<long long>(Pos("<" + S + ">", T));
    if (i == 0) i = static_cast<long long>(Pos("<" + S + " ", T));
    if (i == 0) i = static_cast<long long>(Pos("<" + S + ":", T));
    // A failed cut leaves nivel[n] as it was; only grupo has been emptied.
    if (i == 0) return "";
    T = Copy(T, i, kMax);
    j = static_cast<long long>(Pos("</" + F + ">", T));
    if (j == 0) j = static_cast<long long>(Pos("</" + F + ":", T));
    nivel[n] = grupo = TrimRight(Copy(T, 1, j + L + 2));
    return grupo;
  }

  std::string Conteudo(const std::string &tag, const std::string &parada) const {
    const std::string TAG = Trim(tag);
    const std::string &G = grupo;
    const long long inicio = static_cast<long long>(Pos("<" + TAG + ">", G));
    long long stop = inicio;
    if (!Trim(parada).empty()) {
      stop = static_cast<long long>(Pos("<" + Trim(parada) + ">", G));
      if (stop == 0) stop = inicio;
    }
    if (inicio == 0 || stop < inicio) return "";
    const long long start = inicio + static_cast<long long>(TAG.size()) + 2;
    const long long count = static_cast<long long>(Pos("</" + TAG + ">", G)) - start;
    return Trim(Copy(grupo, start, count));
  }
};

}  // namespace lumidoc::reference
