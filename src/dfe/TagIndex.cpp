#include "TagIndex.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumidoc {

void TagIndex::Build(std::string_view text) {
  text_ = text;
  tokens_.clear();
  names_.clear();
  slots_.assign(kFirstSlots, kEmpty);
  const char *const t = text.data();
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lt = _mm_set1_epi8('<');
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lt)));
         mask != 0; mask &= mask - 1)
      AddToken(i + static_cast<size_t>(__builtin_ctz(mask)));
  }
#endif
  for (; i < text.size(); ++i)
    if (t[i] == '<') AddToken(i);
  SortByKey();
}

// The key of a name in the text, from 16 bytes read at once when the text has them.
NameKey TagIndex::TextKey(size_t at, size_t length) const {
  if (at + 16 > text_.size()) return KeyOfBytes(text_.substr(at, length));
  NameKey key;
  key.length = length;
  key.low = Low(Word(text_.data() + at), length);
  key.high = length > 8 ? Low(Word(text_.data() + at + 8), length - 8) : 0;
  key.hash = KeyHash(key.low, key.high, length);
  return key;
}

void TagIndex::AddToken(size_t at) {
  const std::string_view t = text_;
  const bool closing = at + 1 < t.size() && t[at + 1] == '/';
  const size_t start = at + 1 + (closing ? 1 : 0);
  size_t end = start;
  while (end < t.size() && NameChar(t[end])) ++end;
  if (end == start) return;
  const bool bare = end < t.size() && t[end] == '>';
  if (closing && !bare) return;
  const uint32_t id = FindOrAddName(TextKey(start, end - start), start);
  const Kind kind = closing ? kCloseBare : bare ? kOpenBare : kOpenOther;
  tokens_.push_back(Token{at, id * kKinds + kind});
}

uint32_t TagIndex::FindOrAddName(const NameKey &key, size_t at) {
  const std::string_view text = text_.substr(at, key.length);
  size_t slot = key.hash & (slots_.size() - 1);
  for (; slots_[slot] != kEmpty; slot = (slot + 1) & (slots_.size() - 1))
    if (Same(names_[slots_[slot]], key, text)) return slots_[slot];
  const auto id = static_cast<uint32_t>(names_.size());
  slots_[slot] = id;
  names_.push_back(Name{key, at});
  if (names_.size() * 2 > slots_.size()) Grow();
  return id;
}

// Keeps the table at most half full, so that probing stays short whatever the text holds.
void TagIndex::Grow() {
  slots_.assign(slots_.size() * 2, kEmpty);
  for (size_t i = 0; i < names_.size(); ++i) {
    size_t slot = names_[i].key.hash & (slots_.size() - 1);
    while (slots_[slot] != kEmpty) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = static_cast<uint32_t>(i);
  }
}

// byKey_: the token numbers grouped by key, in text order within a key (a counting sort);
// keyStart_[key] is where the key's tokens begin.
void TagIndex::SortByKey() {
  keyStart_.assign(names_.size() * kKinds + 1, 0);
  for (const Token &token : tokens_) ++keyStart_[token.key + 1];
  for (size_t k = 1; k < keyStart_.size(); ++k) keyStart_[k] += keyStart_[k - 1];
  byKey_.resize(tokens_.size());
  fill_.assign(keyStart_.begin(), keyStart_.end() - 1);
  for (size_t i = 0; i < tokens_.size(); ++i) byKey_[fill_[tokens_[i].key]++] = i;
}

}  // namespace lumidoc
