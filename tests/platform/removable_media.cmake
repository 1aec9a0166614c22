# Removable media and the card directory, over a fake mount table and /sys,
# and the notices of media coming and going. Under Wine the notice test
# plugs a drive into the build's prefix for a moment: no case that counts
# its drives runs meanwhile.
raf_add_test(removable_media_test SOURCES removable_media_test.cc DEPENDS raf_platform
             RESOURCE_LOCK wine_drives)
raf_add_test(volume_watch_test SOURCES volume_watch_test.cc DEPENDS raf_platform
             RESOURCE_LOCK wine_drives)
