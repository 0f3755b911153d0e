# The export builders belong to the store library; until it is in the tree they are the
# stand-alone library the export tests build.
if(TARGET wl_store)
  set(_exports_bench_library wl_store)
elseif(TARGET wl_store_exports_only)
  set(_exports_bench_library wl_store_exports_only)
endif()
if(_exports_bench_library AND TARGET wl_platform_print_qt)
  wrenloft_benchmark(wl_exports_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/exports_bench.cpp
    DEPS ${_exports_bench_library} wl_platform_print_qt wl_platform_dialogs_testing wl_platform_fs_testing Qt6::Widgets)
endif()
