// The test seam of card_session.h: the image a session holds, which the
// product reaches only through the session's area, for tests and benches
// that compare it byte for byte with what reached the card.
#pragma once

#include "session/card_session.h"
#include "store/write_back_area_file.h"

namespace raf {

struct SessionAccess {
  static const ImageBytes& Image(const CardSession& session) { return session.Image(); }
};

}  // namespace raf
