// The owned lists of the document models (NF-e and CT-e) and the writer placeholder that
// their signature and protocol groups keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "LmdTypes.h"

namespace lumidoc {

// An ordered list that owns its items, kept in XML order and indexed from 0.
// References returned by Add, Items and operator[] stay valid until Clear or the list's
// destruction (adding more items does not move the earlier ones). Items(i) with i outside
// 0..Count()-1 raises EListError ("Índice fora da lista (i)").
template <typename T>
class OwnedList {
 public:
  using value_type = T;

  OwnedList() = default;
  OwnedList(const OwnedList &other) {
    items_.reserve(other.items_.size());
    for (const auto &item : other.items_) items_.push_back(std::make_unique<T>(*item));
  }
  OwnedList &operator=(const OwnedList &other) {
    if (this != &other) {
      OwnedList copy(other);
      items_.swap(copy.items_);
    }
    return *this;
  }
  OwnedList(OwnedList &&) noexcept = default;
  OwnedList &operator=(OwnedList &&) noexcept = default;
  ~OwnedList() = default;

  // Appends a new item with its class's initial values and returns it.
  T &Add() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  T &Items(int32_t index) { return *items_[Checked(index)]; }
  const T &Items(int32_t index) const { return *items_[Checked(index)]; }
  T &operator[](int32_t index) { return Items(index); }
  const T &operator[](int32_t index) const { return Items(index); }
  // Copies the values of item into the item at index (the indexed property's setter).
  void SetItems(int32_t index, const T &item) { Items(index) = item; }

  template <typename Item, typename Base>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<Item>;
    using difference_type = std::ptrdiff_t;
    using pointer = Item *;
    using reference = Item &;
    Iterator() = default;
    explicit Iterator(Base it) : it_(it) {}
    reference operator*() const { return **it_; }
    pointer operator->() const { return it_->get(); }
    Iterator &operator++() {
      ++it_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const Iterator &o) const { return it_ == o.it_; }

   private:
    Base it_{};
  };
  using iterator = Iterator<T, typename std::vector<std::unique_ptr<T>>::iterator>;
  using const_iterator =
      Iterator<const T, typename std::vector<std::unique_ptr<T>>::const_iterator>;
  iterator begin() { return iterator(items_.begin()); }
  iterator end() { return iterator(items_.end()); }
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  size_t Checked(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
      throw EListError("Índice fora da lista (" + std::to_string(index) + ")");
    return static_cast<size_t>(index);
  }

  std::vector<std::unique_ptr<T>> items_;
};

// Writer object of XML generation (signature and protocol). The viewer generates no XML;
// the class only keeps the members of the model in place.
class TGerador {};

}  // namespace lumidoc
