// Removable media and the card directory on them. The instrument's card is
// a removable medium with a directory "RAF" at its root; the first such
// medium is the card.
//
// Windows: the drives D: to Z: in letter order whose type is removable (A:,
// B: and C: are never examined); the card directory is "X:\RAF".
// Elsewhere there are no drive letters: the removable media are the mounted
// file systems whose block device is removable (its disk's "removable" flag
// in /sys is 1), sits on USB, or is an SD card (an mmc disk whose device type
// is "SD"), taken in the order of their mount points; the card directory is
// MOUNTPOINT/RAF. The mount table and the /sys tree are read from the roots
// given, so a test can lay out a fake system in a folder.
//
// Paths are UTF-8. Nothing here writes or creates anything; a table or a
// /sys entry that cannot be read counts as "not removable".
#pragma once

#include <string>
#include <vector>

namespace raf {

struct MediaRoots {
  std::string mount_table = "/proc/self/mounts";  // fstab-like lines
  std::string sys = "/sys";                        // holds block/<disk>/...
};

// One line of the mount table: the device and the mount point, with the
// table's octal escapes (\040 for a blank, \011, \012, \134) decoded.
struct MountEntry {
  std::string device;
  std::string mount_point;
};

// The entries of a mount table text, in table order. Lines with fewer than
// two fields are skipped.
std::vector<MountEntry> ParseMountTable(const std::string& text);

// Whether the block device named `device_name` ("sdb1", "mmcblk0p1", "sdc")
// is on removable media according to the /sys tree at sys_root: the disk it
// belongs to (itself, or the disk whose folder holds it as a partition)
// has "removable" 1, a resolved path through a "usb..." folder, or an
// mmc device of type "SD".
bool IsRemovableBlockDevice(const std::string& sys_root, const std::string& device_name);

// Mount points of the removable media, sorted, each once. On Windows the
// roots "D:\" .. "Z:\" of the removable drives, in letter order.
std::vector<std::string> RemovableMountPoints(const MediaRoots& roots = {});

// The card directory: the "RAF" directory of the first removable medium, in
// the order above, that has one; empty when none has.
std::string FindCardDirectory(const MediaRoots& roots = {});

// The card directory of a medium that came between two looks at the mount
// points (each as RemovableMountPoints gives them): the "RAF" directory of
// the first point of `now`, in its order, that is not among `before` and has
// one; empty when none has.
std::string NewCardDirectory(const std::vector<std::string>& before,
                             const std::vector<std::string>& now);

// The mount point among `points` under which `path` lies (the longest one
// that is a leading part of it, compared folder by folder; on Windows
// without regard to letter case and separator); empty when none.
std::string MountPointHolding(const std::string& path, const std::vector<std::string>& points);

}  // namespace raf
