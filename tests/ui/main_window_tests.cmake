# Qt Test programs for the main window, its dialogs, the notice, the card
# scan, the key rules and the list model; included by tests/ui/CMakeLists.txt.
foreach(test key_rules_test line_list_model_test link_button_test flat_tabs_test dialogs_test file_filter_test notice_test scan_for_card_test
             main_window_start_test main_window_test main_window_undo_test
             dialog_folders_test main_window_media_test
             volume_watcher_test)
  raf_add_qt_test(${test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cc
                  DEPENDS raf_test_support_lib raf_platform)
endforeach()
# rafdesk with raf changing the card between its actions (raf in-process).
if(TARGET raf_cli)
  raf_add_qt_test(main_window_sharing_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_sharing_test.cc
                  DEPENDS raf_test_support_lib raf_platform raf_cli)
endif()
# No English in what the main window shows (raf in-process changes the card).
if(TARGET raf_cli AND NOT WIN32)
  raf_add_qt_test(chinese_voice_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/chinese_voice_test.cc
                  DEPENDS raf_test_support_lib raf_platform raf_cli)
endif()
# No Chinese in any window or dialog with the English catalogue installed
# (a write-protected card is made with chmod, as above).
if(NOT WIN32)
  raf_add_qt_test(english_interface_test
                  SOURCES ${CMAKE_CURRENT_LIST_DIR}/english_interface_test.cc
                  DEPENDS raf_test_support_lib raf_platform)
endif()
