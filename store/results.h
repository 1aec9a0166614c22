// Results of the store operations. The instrument's own tables use the
// values 0, 254 and 255; 251 to 253 are ours. 253 means that a transfer of
// the image failed or came up short, so the operation may have stopped half
// way. A record not found (251) and a record area without a slot to take
// (252) have values of their own, so that neither is taken for the other or
// for an argument out of range (255): the front ends say different things
// for each. None of them is a valid job or code number, so operations that
// create and return a number can return them too; those give 255 when they
// cannot create.
#pragma once

#include <cstdint>

namespace raf {

using StoreResult = uint8_t;

inline constexpr StoreResult kDone = 0;
inline constexpr StoreResult kNotFound = 251;       // the file has no such record
inline constexpr StoreResult kAreaFull = 252;       // no slot to take: the record area is full
inline constexpr StoreResult kTransferFailed = 253;  // a transfer failed or came up short
inline constexpr StoreResult kFileFull = 254;       // the file already holds 3072 records
inline constexpr StoreResult kRefused = 255;        // an argument out of range

static_assert(kNotFound != kAreaFull && kNotFound != kRefused && kAreaFull != kRefused,
              "each refusal has a value of its own");

}  // namespace raf
