if(TARGET wl_editor_styling)
  wrenloft_benchmark(wl_accessible_typing_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/accessible_typing_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/text_editor_harness.cpp
      ${CMAKE_CURRENT_LIST_DIR}/large_allocations.cpp
    DEPS wl_editor_styling wl_editor wl_store wl_platform_text_qt wl_platform_text_gui wl_platform_core_testing
      wl_platform_settings Qt6::Widgets)
endif()
