# The plot of the windows (Qt Test) and the tool that takes the pictures of
# the windows for the user guide; included by tests/ui/CMakeLists.txt.
raf_add_qt_test(point_plot_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/point_plot_test.cc
                DEPENDS raf_test_support_lib raf_interchange raf_platform)
target_compile_definitions(point_plot_test PRIVATE
  RAF_UI_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")

add_executable(raf_window_pictures ${CMAKE_CURRENT_LIST_DIR}/window_pictures.cc
               ${CMAKE_CURRENT_LIST_DIR}/test_settings.cc)
target_link_libraries(raf_window_pictures PRIVATE raf_ui raf_cli raf_test_support_lib Qt6::Test)
target_include_directories(raf_window_pictures PRIVATE ${PROJECT_SOURCE_DIR})
# The pictures are the Linux windows' (the Windows build has its own
# screenshot, tests/windows/bundle_test.sh).
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME window_pictures
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/window_pictures_check.py
            $<TARGET_FILE:raf_window_pictures>)
  set_tests_properties(window_pictures PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${RAF_TEST_ENVIRONMENT}")
endif()
