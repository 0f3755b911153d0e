if(TARGET wl_app)
  wrenloft_benchmark(wl_settings_sheet_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_sheet_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/text_editor_harness.cpp
    DEPS wl_app wl_ui wl_editor wl_store wl_platform_ui_kit wl_platform_text_qt wl_platform_text_gui
      wl_platform_core_testing wl_platform_settings Qt6::Widgets)
endif()
