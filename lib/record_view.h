// The record byte view: a data-file record is a fixed number of bytes, read whole, changed field by
// field through typed accessors that take the 1-based byte positions of the record layouts, and
// written whole. Bytes no accessor touches (reserved and unknown fields) are kept exactly, so a
// rewrite never loses what another module stored there.
//
// Encodings, as every file of the suite stores them: int16 little-endian two's complement, single
// and double IEEE 754 little-endian, text as bytes padded with blanks (code page 437, never
// converted here).
//
// A position or width outside the record is a programming error: it trips an assert in a debug
// build; in a release build the read gives 0 or an empty text and the write does nothing, so no
// byte outside the record is ever touched.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace lib {

// Little-endian loads and stores on raw bytes; the common block's encoding uses them too. Written
// byte by byte so that they hold on any host; the compiler turns them into one load or store.
inline uint16_t LoadU16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t LoadU32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline uint64_t LoadU64(const char* p) {
  return static_cast<uint64_t>(LoadU32(p)) | (static_cast<uint64_t>(LoadU32(p + 4)) << 32);
}
inline void StoreU16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
inline void StoreU32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void StoreU64(char* p, uint64_t v) {
  StoreU32(p, static_cast<uint32_t>(v & 0xFFFFFFFFu));
  StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

inline int16_t LoadInt16(const char* p) { return std::bit_cast<int16_t>(LoadU16(p)); }
inline float LoadSingle(const char* p) { return std::bit_cast<float>(LoadU32(p)); }
inline double LoadDouble(const char* p) { return std::bit_cast<double>(LoadU64(p)); }
inline void StoreInt16(char* p, int16_t v) { StoreU16(p, std::bit_cast<uint16_t>(v)); }
inline void StoreSingle(char* p, float v) { StoreU32(p, std::bit_cast<uint32_t>(v)); }
inline void StoreDouble(char* p, double v) { StoreU64(p, std::bit_cast<uint64_t>(v)); }

// A record of a fixed length that owns its bytes. Copyable; the length never changes.
class RecordView {
 public:
  // An all-zero record, as a read past the end of a file gives.
  explicit RecordView(size_t length) : bytes_(length, '\0') {}
  // The record exactly as read; its length is the record length.
  explicit RecordView(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t size() const { return bytes_.size(); }
  // The whole record, to be written back.
  const std::string& bytes() const { return bytes_; }
  const char* data() const { return bytes_.data(); }
  // The whole record to be read into in place; the length stays.
  std::span<char> WholeBytes() { return {bytes_.data(), bytes_.size()}; }

  // True when bytes pos .. pos+width-1 (1-based) lie inside the record.
  bool Holds(int pos, int width) const {
    return pos >= 1 && width >= 0 &&
           static_cast<size_t>(pos - 1) + static_cast<size_t>(width) <= bytes_.size();
  }

  // Text: the width bytes as stored, blanks included.
  std::string_view TextView(int pos, int width) const {
    if (!Check(pos, width)) return {};
    return std::string_view(bytes_).substr(static_cast<size_t>(pos - 1),
                                           static_cast<size_t>(width));
  }
  std::string Text(int pos, int width) const { return std::string(TextView(pos, width)); }
  // Stores text cut to width, or padded with blanks up to it.
  void SetText(int pos, int width, std::string_view text) {
    if (!Check(pos, width)) return;
    char* p = At(pos);
    const size_t w = static_cast<size_t>(width);
    const size_t n = text.size() < w ? text.size() : w;
    if (n > 0) std::memcpy(p, text.data(), n);
    if (n < w) std::memset(p + n, ' ', w - n);
  }

  // Raw bytes: stored as given, no padding (the width is the given bytes' length).
  std::string_view Bytes(int pos, int width) const { return TextView(pos, width); }
  void SetBytes(int pos, std::string_view raw) {
    if (!Check(pos, static_cast<int>(raw.size()))) return;
    if (!raw.empty()) std::memcpy(At(pos), raw.data(), raw.size());
  }

  int16_t Int16(int pos) const { return Check(pos, 2) ? LoadInt16(At(pos)) : int16_t{0}; }
  void SetInt16(int pos, int16_t v) {
    if (Check(pos, 2)) StoreInt16(At(pos), v);
  }
  float Single(int pos) const { return Check(pos, 4) ? LoadSingle(At(pos)) : 0.0f; }
  void SetSingle(int pos, float v) {
    if (Check(pos, 4)) StoreSingle(At(pos), v);
  }
  double Double(int pos) const { return Check(pos, 8) ? LoadDouble(At(pos)) : 0.0; }
  void SetDouble(int pos, double v) {
    if (Check(pos, 8)) StoreDouble(At(pos), v);
  }

  friend bool operator==(const RecordView&, const RecordView&) = default;

 private:
  bool Check(int pos, int width) const {
    const bool inside = Holds(pos, width);
    assert(inside && "record field outside the record");
    return inside;
  }
  const char* At(int pos) const { return bytes_.data() + (pos - 1); }
  char* At(int pos) { return bytes_.data() + (pos - 1); }

  std::string bytes_;
};

// What every record-layout class holds: one record of its file, all zeros when built anew or
// exactly as read, changed through the class's field accessors and written back whole.
template <int Length>
class FixedRecord {
 public:
  static_assert(Length > 0);
  FixedRecord() : record_(static_cast<size_t>(Length)) {}
  explicit FixedRecord(RecordView record) : record_(std::move(record)) {}

  const RecordView& Record() const { return record_; }
  RecordView& Record() { return record_; }
  const std::string& Bytes() const { return record_.bytes(); }

 protected:
  RecordView record_;
};

}  // namespace lib
