// TagIndex: the tags of a document's text, indexed by name in one pass, so that a reader skips
// the cuts that would find nothing and reads a tag's content from where its tags stand.
//
// A document reader looks for every tag of its layout in every group, and most are absent: the
// tag reader (TLeitor) would search the group's text for each one. The index answers the same
// questions from the positions of the tags: whether a group may hold an opening tag of a name,
// and the text between the first opening and closing tags of a name in a part of the text. Its
// answers are the tag reader's (names compared exactly, letter case included, as the tag
// reader's cuts find them or more), so a reader that uses it reads what the tag reader alone
// would.
//
// The index keeps a view of the text: the text must outlive it (or be handed again to Rebind).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace lumidoc {

// Tag names compared exactly, letter case included. A name's key: its first 16 bytes, its length
// and a hash of both. Longer names compare their other bytes as well.
struct NameKey {
  uint64_t low = 0, high = 0;
  size_t length = 0;
  uint32_t hash = 0;
  constexpr bool operator==(const NameKey &) const = default;
};

constexpr bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

constexpr uint32_t KeyHash(uint64_t low, uint64_t high, size_t length) {
  uint64_t h = (low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full) ^ length;
  h ^= h >> 29;
  return static_cast<uint32_t>(h * 0xBF58476D1CE4E5B9ull >> 32);
}

constexpr NameKey KeyOfBytes(std::string_view name) {
  NameKey key;
  key.length = name.size();
  for (size_t i = 0; i < name.size() && i < 16; ++i) {
    const uint64_t byte = static_cast<unsigned char>(name[i]);
    (i < 8 ? key.low : key.high) |= byte << (8 * (i % 8));
  }
  key.hash = KeyHash(key.low, key.high, key.length);
  return key;
}

// A tag name of the layout with its key, worked out by the compiler for the names written in
// the reader.
class TagName {
 public:
  template <size_t N>
  consteval TagName(const char (&text)[N]) : TagName(std::string_view(text, N - 1)) {}
  constexpr explicit TagName(std::string_view text)
      : text_(text), key_(KeyOfBytes(text)), valid_(AllNameChars(text)) {}

  constexpr operator std::string_view() const { return text_; }
  constexpr std::string_view Text() const { return text_; }
  constexpr const NameKey &Key() const { return key_; }
  // False when the name holds a character that no tag name has.
  constexpr bool Valid() const { return valid_; }

 private:
  static constexpr bool AllNameChars(std::string_view text) {
    for (char c : text)
      if (!IsNameChar(c)) return false;
    return true;
  }
  std::string_view text_;
  NameKey key_;
  bool valid_;
};

// Every "<" or "</" of the text followed by a name, where it stands, and whether ">" follows the
// name; and for every name its opening tags, bare ("<name>") or not, and its bare closing tags,
// each in text order.
//
// A group that is not a part of the indexed text (a level left over from an earlier text) gets
// no index: Part.indexed is false, and the reader searches it with the tag reader.
class TagIndex {
 public:
  // A part of the text and the tags whose "<" stands in it.
  struct Part {
    std::string_view text;
    size_t first = 0, last = 0;  // tokens first to last - 1
    bool indexed = false;
  };

  void Build(std::string_view text);
  // Points the index at another copy of the same text.
  void Rebind(std::string_view sameText) { text_ = sameText; }

  // The part of the indexed text that `part` views; not indexed when it views other text.
  Part PartOf(std::string_view part) const;
  Part Whole() const { return Part{text_, 0, tokens_.size(), true}; }

  // False when no "<name>", "<name " or "<name:" occurs in the part. True without an index.
  static bool MayOpen(const TagIndex *index, const Part &part, const TagName &name) {
    if (!index || !part.indexed || !name.Valid()) return true;
    const uint32_t id = index->NameId(name);
    if (id == kEmpty) return false;
    return index->FirstOfKind(id, kOpenBare, part) != nullptr ||
           index->FirstOfKind(id, kOpenOther, part) != nullptr;
  }
  // The text between the part's first "<name>" and its first "</name>", as the tag reader
  // finds it: empty when either is absent or the closing tag comes first. name must be made of name
  // characters.
  static std::string_view Content(const TagIndex &index, const Part &part, const TagName &name) {
    const uint32_t id = index.NameId(name);
    if (id == kEmpty) return {};
    const Token *open = index.FirstOfKind(id, kOpenBare, part);
    const Token *close = index.FirstOfKind(id, kCloseBare, part);
    if (!open || !close || close->at < open->at) return {};
    const size_t end =
        part.text.size() + static_cast<size_t>(part.text.data() - index.text_.data());
    // A tag that runs past the end of the part is not in it; nor is any later one.
    const size_t length = name.Text().size();
    if (open->at + length + 2 > end || close->at + length + 3 > end) return {};
    const size_t first = open->at + length + 2;
    return index.text_.substr(first, close->at - first);
  }

 private:
  enum Kind : uint32_t { kOpenBare, kOpenOther, kCloseBare, kKinds };
  struct Token {
    size_t at;     // the "<"
    uint32_t key;  // name id * kKinds + kind; kEmpty for a closing tag without ">"
  };
  struct Name {
    NameKey key;
    size_t at;  // in the text
  };
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr size_t kFirstSlots = 128;  // a power of two

  static constexpr std::array<bool, 256> kNameChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = IsNameChar(static_cast<char>(c));
    return table;
  }();
  static bool NameChar(char c) { return kNameChars[static_cast<unsigned char>(c)]; }
  static uint64_t Word(const char *bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  // The first count (up to 8) bytes of a word read from the text.
  static uint64_t Low(uint64_t word, size_t count) {
    return count >= 8 ? word : word & ((uint64_t{1} << (8 * count)) - 1);
  }
  NameKey TextKey(size_t at, size_t length) const;
  void AddToken(size_t at);

  // Whether the name at `at` in the text, whose key is key, is the one of the entry.
  bool Same(const Name &entry, const NameKey &key, std::string_view text) const {
    if (!(entry.key == key)) return false;
    for (size_t i = 16; i < key.length; ++i)
      if (text_[entry.at + i] != text[i]) return false;
    return true;
  }
  uint32_t NameId(const TagName &name) const {
    if (!name.Valid()) return kEmpty;  // no tag has such a name
    const NameKey &key = name.Key();
    for (size_t slot = key.hash & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
      if (slots_[slot] == kEmpty) return kEmpty;
      if (Same(names_[slots_[slot]], key, name.Text())) return slots_[slot];
    }
  }
  uint32_t FindOrAddName(const NameKey &key, size_t at);
  void Grow();
  void SortByKey();
  // The first token of the name and kind among the tokens of the part, if any.
  const Token *FirstOfKind(uint32_t id, Kind kind, const Part &part) const {
    const size_t key = size_t{id} * kKinds + kind;
    const auto begin = byKey_.begin() + static_cast<std::ptrdiff_t>(keyStart_[key]);
    const auto end = byKey_.begin() + static_cast<std::ptrdiff_t>(keyStart_[key + 1]);
    const auto hit = std::lower_bound(begin, end, part.first);
    if (hit == end || *hit >= part.last) return nullptr;
    return &tokens_[*hit];
  }

  std::string_view text_;
  std::vector<Token> tokens_;
  std::vector<Name> names_;
  std::vector<uint32_t> slots_ = std::vector<uint32_t>(kFirstSlots, kEmpty);
  std::vector<size_t> keyStart_, fill_, byKey_;
};

inline TagIndex::Part TagIndex::PartOf(std::string_view part) const {
  const auto begin = reinterpret_cast<uintptr_t>(text_.data());
  const auto at = reinterpret_cast<uintptr_t>(part.data());
  if (at < begin || at - begin > text_.size() || part.size() > text_.size() - (at - begin))
    return Part{part};
  const size_t from = at - begin, to = from + part.size();
  const auto byPosition = [](const Token &token, size_t position) { return token.at < position; };
  const auto first = std::lower_bound(tokens_.begin(), tokens_.end(), from, byPosition);
  const auto last = std::lower_bound(first, tokens_.end(), to, byPosition);
  return Part{part, static_cast<size_t>(first - tokens_.begin()),
              static_cast<size_t>(last - tokens_.begin()), true};
}

}  // namespace lumidoc
