// Results of the store operations. The instrument's own tables use the
// values 0, 254 and 255; 253 is ours and means that a transfer of the image
// failed or came up short, so the operation may have stopped half way. It is
// never a valid job or code number, so operations that create and return a
// number can return it too.
#pragma once

#include <cstdint>

namespace raf {

using StoreResult = uint8_t;

inline constexpr StoreResult kDone = 0;
inline constexpr StoreResult kTransferFailed = 253;
inline constexpr StoreResult kFileFull = 254;  // the file already holds 3072 records
inline constexpr StoreResult kRefused = 255;   // not found, full or out of range
inline constexpr StoreResult kNotFound = kRefused;
inline constexpr StoreResult kAreaFull = kRefused;

}  // namespace raf
