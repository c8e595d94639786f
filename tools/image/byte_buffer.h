// A reusable byte buffer that leaves the bytes it grows by as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vz::image {

// A batch's image bytes are always written before they are read; zeroing the buffer of a
// large block first would cost as much as decoding it, even when the block turns out to be
// corrupt at its first byte.
class ByteBuffer {
  public:
    // Room for `size` bytes, of unspecified value; what the buffer held is not kept.
    void resize(std::size_t size) {
        if (size > capacity_) {
            bytes_.reset(new std::uint8_t[size]);
            capacity_ = size;
        }
        size_ = size;
    }
    std::size_t size() const { return size_; }
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + size_; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size_; }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace vz::image
