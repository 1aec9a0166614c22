# Removable media and the card directory, over a fake mount table and /sys.
raf_add_test(removable_media_test SOURCES removable_media_test.cc DEPENDS raf_platform)
# The notices of media coming and going.
raf_add_test(volume_watch_test SOURCES volume_watch_test.cc DEPENDS raf_platform)
