if(TARGET wl_editor_scroll)
  wrenloft_benchmark(wl_large_doc_feedback_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/large_doc_feedback_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/text_editor_harness.cpp
    DEPS wl_editor_scroll wl_editor_styling wl_editor wl_platform_text_qt wl_platform_text_gui
      wl_platform_core_testing Qt6::Widgets)
endif()
