# The window cases: Qt Test programs labelled "gui", one per subsystem of
# the windows, each driving the real windows on the offscreen platform with
# the fixtures of tests/ui.
set(CMAKE_AUTOMOC ON)
foreach(test conformance_coordinate_import conformance_start_up conformance_main_window
             conformance_input_dialogs conformance_job_viewer conformance_point_output)
  raf_add_qt_test(${test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}_cases.cc
                  DEPENDS raf_test_support_lib raf_interchange raf_platform)
  target_compile_definitions(${test} PRIVATE
    RAF_UI_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/ui/data")
endforeach()
