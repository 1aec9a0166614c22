# Removable media and the card directory, over a fake mount table and /sys.
raf_add_test(removable_media_test SOURCES removable_media_test.cc DEPENDS raf_platform)
