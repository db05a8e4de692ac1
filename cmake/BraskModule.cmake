# brask_add_tests(NAME <exe> [VIRTUAL_DISPLAY] [NO_LEAK_CHECK] [TIMEOUT <s>] SOURCES <files...> LIBS <libs...>)
# One test executable for a module folder; every case is registered with CTest, with a time limit
# of 300 s unless TIMEOUT gives another. VIRTUAL_DISPLAY:
# its cases open windows, so each runs under a virtual X display of its own (xvfb-run).
# NO_LEAK_CHECK: its cases run without the leak check at exit. Both are written to
# test-runs/<exe>.run in the build folder, for the scripts that run each executable whole. The sanitizer runtime of our compilers guesses the bounds of a dynamic TLS
# block from a header older C libraries put before it; ours allocates the block with plain malloc,
# so when the GL driver's code generator library gets its block 16 bytes past a page boundary the
# guess reads the allocator's chunk header as bounds, and the leak check's tracer faults scanning
# that range ("DTLS 29 at 0x...1263-0x0018...", then "Tracer caught signal 11"; seen with
# LSAN_OPTIONS=verbosity=2:log_threads=1). Whether it happens depends only on where the heap puts
# the block, so no change of ours avoids it; scanning without TLS (use_tls=0) does, but then
# reports as leaks what only thread-local data holds.
function(brask_add_tests)
  if(NOT BRASK_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "VIRTUAL_DISPLAY;NO_LEAK_CHECK" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(properties TIMEOUT ${T_TIMEOUT})
  if(T_NO_LEAK_CHECK)
    list(APPEND properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_VIRTUAL_DISPLAY)
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR xvfb-run -a)
  endif()
  set(display 0)
  set(leaks 1)
  if(T_VIRTUAL_DISPLAY)
    set(display 1)
  endif()
  if(T_NO_LEAK_CHECK)
    set(leaks 0)
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/test-runs/${T_NAME}.run "virtual_display=${display}\nleak_check=${leaks}\n")
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} host_testing GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()

# brask_add_fuzz(NAME <name> SOURCES <files...> LIBS <libs...>)
# A reader of outside bytes under libFuzzer. Its seed corpus is the folder corpus/<name> beside the
# calling CMakeLists.txt, its dictionary <name>.dict there when the format has one. In the fuzz
# build (BRASK_FUZZ, clang) it is the executable fuzz_<name>, listed for scripts/fuzz in
# fuzz-targets/<name>.target; in the test build it is fuzz_<name>_corpus, the same entry point fed
# every corpus file once by the corpus driver, registered with CTest.
function(brask_add_fuzz)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${F_NAME}.dict)
  if(NOT EXISTS ${dict})
    set(dict "")
  endif()
  if(BRASK_FUZZ)
    add_executable(fuzz_${F_NAME} ${F_SOURCES})
    target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz fuzz_${F_NAME})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${F_NAME}.target
         CONTENT "exe=$<TARGET_FILE:fuzz_${F_NAME}>\ncorpus=${corpus}\ndict=${dict}\n")
  elseif(BRASK_TESTS)
    add_executable(fuzz_${F_NAME}_corpus ${F_SOURCES})
    target_link_libraries(fuzz_${F_NAME}_corpus PRIVATE ${F_LIBS} host_fuzz_corpus)
    add_test(NAME fuzz.${F_NAME}.corpus COMMAND fuzz_${F_NAME}_corpus ${corpus})
    set_tests_properties(fuzz.${F_NAME}.corpus PROPERTIES TIMEOUT 300)
  endif()
endfunction()
