// RealVec: a vector of 64-bit reals that a routine reads or fills, either
// in the caller's own memory or in the work array (real handle h: element
// i, from 0 here, at double h + i + 1), which it reaches only through the
// work-array accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "datamgr/workarray.h"

namespace propmethods {

class RealVec {
 public:
  template <std::size_t N>
  RealVec(std::span<double, N> v) : mem_(v.data()), size_(v.size()) {}  // NOLINT: a span converts
  RealVec(std::vector<double>& v) : mem_(v.data()), size_(v.size()) {}  // NOLINT
  // n values of the work array from double h + 1 on.
  static RealVec work(int64_t h, std::size_t n) { return RealVec(h, n); }

  std::size_t size() const { return size_; }
  double get(std::size_t i) const { return mem_ != nullptr ? mem_[i] : datamgr::dw(handle_ + 1 + int64_t(i)); }
  void set(std::size_t i, double v) const {
    if (mem_ != nullptr) {
      mem_[i] = v;
    } else {
      datamgr::set_dw(handle_ + 1 + static_cast<int64_t>(i), v);
    }
  }
  // The first n values (at most size) set to v.
  void fill(std::size_t n, double v) const {
    for (std::size_t i = 0; i < n && i < size_; ++i) set(i, v);
  }

 private:
  RealVec(int64_t h, std::size_t n) : handle_(h), size_(n) {}
  double* mem_ = nullptr;
  int64_t handle_ = 0;
  std::size_t size_ = 0;
};

}  // namespace propmethods
