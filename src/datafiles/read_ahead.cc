// The bytes read ahead and the reads they serve; a read they do not hold in
// full goes to the file, as it would without them.
#include "datafiles/read_ahead.h"

#include <algorithm>
#include <cstring>

void read_ahead_start(ReadAhead* ahead, int handle, uint32_t offset, int size) {
  ahead->probe = shared_file_probe_whole(handle);
  ahead->offset = offset;
  ahead->length = 0;
  if (ahead->probe == LockProbe::NONE)
    ahead->length =
        shared_file_read_ahead(handle, ahead->bytes, std::min(size, READ_AHEAD_SIZE), offset);
}

int read_ahead_read(const ReadAhead* ahead, int handle, uint8_t* buffer, int size,
                    uint32_t offset) {
  uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(size);
  if (offset >= ahead->offset && end <= ahead->offset + static_cast<uint64_t>(ahead->length)) {
    std::memcpy(buffer, ahead->bytes + (offset - ahead->offset), static_cast<size_t>(size));
    return size;
  }
  return shared_file_read(handle, buffer, size, offset, ahead->probe);
}

void read_ahead_stop(ReadAhead* ahead) {
  ahead->probe = LockProbe::REGION;
  ahead->length = 0;
}
