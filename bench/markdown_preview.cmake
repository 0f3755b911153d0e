if(TARGET wl_ui)
  wrenloft_benchmark(wl_markdown_preview_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/markdown_preview_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/text_editor_harness.cpp
    DEPS wl_ui wl_app wl_platform_markdown_qt wl_platform_text_qt wl_platform_text_gui wl_platform_core_qt
      wl_platform_core_testing Qt6::Widgets)
endif()
