// ScanForCard: where the open dialog of the record-area selection starts.
// The card directory is the "RAF" directory of the first removable medium
// (platform/removable_media.h); it becomes the dialog's folder. The
// instrument's configuration file KOLVAN.CFG, looked for as a search path
// looks (the bare name in the working folder first, then in the card
// directory), may name the record-area file: its first 22 bytes are
//
//   0      1   the value 2
//   1      6   "vilpen"
//   7      8   base name of the record-area file, padded with blanks or zeros
//   15     3   "RAF"
//   18     4   not examined
//
// The name, cut at a zero byte, with every byte of value 32 or less removed
// from both ends and ".RAF" appended, is looked for the same way; when found
// the dialog's file name is that name in the card directory, wherever it was
// found. A name that holds a path separator, a drive colon or ".." could
// point outside the card and presets nothing; so does one that is not code
// page 936 text.
#pragma once

#include <string>

#include "platform/removable_media.h"

namespace rafui {

struct OpenPreset {
  std::string directory;  // UTF-8; empty: none
  std::string file_name;  // UTF-8, a path in directory; empty: none
};

// The preset for a card directory already found.
OpenPreset PresetForCard(const std::string& card_directory, const std::string& working_folder);

// Finds the card and its preset; nothing preset when there is no card.
OpenPreset ScanForCard(const raf::MediaRoots& roots, const std::string& working_folder);

// The record-area file name that the 22 bytes of a configuration file give,
// with ".RAF"; empty when they give none.
std::string ConfiguredAreaName(const std::string& head);

}  // namespace rafui
