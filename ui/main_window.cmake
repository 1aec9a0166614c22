# The main window, its dialogs, the notice and what they share; included by
# ui/CMakeLists.txt, which builds RAF_UI_SOURCES into raf_ui.
list(APPEND RAF_UI_SOURCES
  ui_font.cpp
  typed_text.cpp
  next_point_name.cpp
  filtered_line_edit.cpp
  push_button.cpp
  link_button.cpp
  line_list_model.cpp
  numbered_line_delegate.cpp
  notice.cpp
  input_text_dialog.cpp
  input_coordinate_dialog.cpp
  qt_prompts.cpp
  qt_translation.cpp
  dialog_folders.cpp
  scan_for_card.cpp
  main_window.cpp
  main_window_area.cpp
  main_window_jobs.cpp
  main_window_lists.cpp
  main_window_actions.cpp
)
# The icon, built into the program for its windows.
set(RAF_UI_APP_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/rafdesk.qrc)
