# The job viewer, the point output window and the coordinate edit window, with
# the point grid the last two share. Included by ui/CMakeLists.txt.
list(APPEND RAF_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/point_grid_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_grid_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_grid_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/job_viewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/point_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/coordinate_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_reading.cpp
)
