// Exchange-file text the encoding tests share: a head line and a point
// line in UTF-8 and in code page 936 (点号 and 点1), and a character code
// page 936 cannot hold.
#pragma once

#include <string>

namespace raftest {

const std::string kHeadUtf8 = "\xE7\x82\xB9\xE5\x8F\xB7,N,E,Z";
const std::string kHeadCp936 = "\xB5\xE3\xBA\xC5,N,E,Z";
const std::string kPointUtf8 =
    "\xE7\x82\xB9"
    "1,100.5,200.5,3";
const std::string kPointCp936 =
    "\xB5\xE3"
    "1,100.5,200.5,3";
const std::string kGrinning = "\xF0\x9F\x98\x80";  // U+1F600, not in code page 936

}  // namespace raftest
