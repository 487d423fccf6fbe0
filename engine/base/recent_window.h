// RecentWindow: the last N items of an endless record (log lines, sounds played) and how
// many were ever added, in a fixed ring, so a long run keeps a bounded record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace lagoon {

template <typename T>
class RecentWindow {
 public:
  using value_type = T;
  using size_type = std::size_t;

  // Oldest to newest; random access so callers may index, count and search.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const RecentWindow* window, std::size_t index) : window_(window), index_(index) {}
    reference operator*() const { return (*window_)[index_]; }
    pointer operator->() const { return &(*window_)[index_]; }
    reference operator[](difference_type n) const { return *(*this + n); }
    const_iterator& operator++() { ++index_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++index_; return was; }
    const_iterator& operator--() { --index_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --index_; return was; }
    const_iterator& operator+=(difference_type n) { index_ = Moved(n); return *this; }
    const_iterator& operator-=(difference_type n) { index_ = Moved(-n); return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.index_ == b.index_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.index_ <=> b.index_; }

   private:
    std::size_t Moved(difference_type n) const {
      return static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
    }
    const RecentWindow* window_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = const_iterator;

  explicit RecentWindow(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

  // Adds the newest item; once full it is assigned over the oldest, so a slot's own storage
  // (a string's buffer) is reused and the window stops allocating.
  template <typename U>
  void Push(U&& item) {
    ++total_;
    if (items_.size() < capacity_) {
      items_.emplace_back(std::forward<U>(item));
      return;
    }
    items_[oldest_] = std::forward<U>(item);
    oldest_ = (oldest_ + 1) % capacity_;
  }

  void Clear() {
    items_.clear();
    oldest_ = 0;
    total_ = 0;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::size_t Capacity() const { return capacity_; }
  uint64_t Total() const { return total_; }                     // every item ever pushed
  uint64_t Dropped() const { return total_ - items_.size(); }   // pushed out by newer ones

  const T& operator[](std::size_t index) const { return items_[(oldest_ + index) % items_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[items_.size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, items_.size()); }

 private:
  std::size_t capacity_;
  std::vector<T> items_;   // grows to capacity_, then never again
  std::size_t oldest_ = 0; // slot of the oldest item once full
  uint64_t total_ = 0;
};

}  // namespace lagoon
