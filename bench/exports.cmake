wrenloft_benchmark(wl_exports_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/exports_bench.cpp
  DEPS wl_exports wl_platform_print_qt wl_platform_dialogs_testing wl_platform_fs_testing Qt6::Widgets)
