# Qt Test programs for the job viewer, the point output window and the
# coordinate edit window; included by tests/ui/CMakeLists.txt. The point
# output and import tests compare the windows' files and records with what
# the CLI (raf_cli, run in-process) gives for the same work.
foreach(test point_grid_test job_viewer_test point_output_test coordinate_edit_test
             exchange_dialogs_test)
  raf_add_qt_test(${test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cc
                  DEPENDS raf_test_support_lib raf_interchange raf_platform)
  target_compile_definitions(${test} PRIVATE
    RAF_UI_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
endforeach()
foreach(test point_output_test coordinate_edit_test exchange_dialogs_test)
  target_link_libraries(${test} PRIVATE raf_cli)
endforeach()
# 坐标转换 in the coordinate edit and point output windows, against raf's
# import --from --to, export --transform and transform fit.
raf_add_qt_test(coordinate_transform_test
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/coordinate_transform_test.cc
                DEPENDS raf_test_support_lib raf_interchange raf_platform raf_geodesy raf_cli)
# A list of latitudes and longitudes through the main window's imports,
# projected in 坐标转换, against raf's import --from --to.
raf_add_qt_test(lonlat_import_test
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/lonlat_import_test.cc
                DEPENDS raf_test_support_lib raf_interchange raf_platform raf_geodesy raf_cli)
# The real file dialogs of QtPrompts over the windows.
raf_add_qt_test(file_dialogs_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/file_dialogs_test.cc
                DEPENDS raf_test_support_lib raf_interchange raf_platform)
# The real format-choice and encoding dialogs of QtPrompts.
raf_add_qt_test(format_choice_dialogs_test
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/format_choice_dialogs_test.cc)
# What an append that the store refuses tells the user, in the windows and
# in raf (raf_cli, in-process).
raf_add_qt_test(append_refusal_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/append_refusal_test.cc
                DEPENDS raf_test_support_lib raf_cli)
# rafdesk's words for the readings' reasons.
raf_add_qt_test(import_reasons_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/import_reasons_test.cc
                DEPENDS raf_interchange raf_cli)
# rafdesk's words for what the card's changes refuse.
raf_add_qt_test(edit_refusals_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/edit_refusals_test.cc
                DEPENDS raf_test_support_lib)
# A window's change as one scoped action over the card it is given.
raf_add_qt_test(card_action_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/card_action_test.cc
                DEPENDS raf_test_support_lib raf_platform)
