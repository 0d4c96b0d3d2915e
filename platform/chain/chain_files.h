// What the two chain programs share: their files in the working directory.
#pragma once

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace chain {

// A file that cannot be opened reads as an empty string, because the stream iterator is at its end
// from the start. CHNB relies on this to fall back to CHNA when next.txt is absent.
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The open descriptors, as "0 1 2 ...", without the one that lists them.
inline std::string OpenDescriptors() {
  std::string list;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return "?";
  const int own = dirfd(dir);
  int numbers[256];
  int count = 0;
  while (const dirent* entry = readdir(dir)) {
    // Skips the "." and ".." entries of the directory.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd != own && count < 256) numbers[count++] = fd;
  }
  closedir(dir);
  // An insertion sort by number, since readdir promises no order. Sorted as text, 10 would come
  // before 9.
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && numbers[j - 1] > numbers[j]; --j)
      std::swap(numbers[j - 1], numbers[j]);
  }
  for (int i = 0; i < count; ++i) list += (i ? " " : "") + std::to_string(numbers[i]);
  return list;
}

}  // namespace chain
