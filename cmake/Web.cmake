# The build with emscripten: what every file compiles and links with, and the page a program
# gets (wirkpult_webseite). A program keeps its threads: the routine, the event thread and the
# stopwatch run in workers (-pthread), which the browser gives only to a page served with the
# two headers that isolate it (see README, "In the browser").

# Debian's emscripten 3.1.6 lacks a few C++20 library parts the model uses (Ersatz.hpp);
# exceptions are the WebAssembly ones, which cost less code and time than the JavaScript
# emulation and which Chromium and Firefox have.
set(WIRKPULT_WEB_UEBERSETZEN -pthread -fwasm-exceptions
    "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/../wirkpult/web/Ersatz.hpp")
# Workers for the routine, the event thread, the stopwatch and one to spare, ready at the
# start; more are made on demand. A thread's stack as a desktop's main thread would have it
# for a learner's recursion.
set(WIRKPULT_WEB_BINDEN -Wno-pthreads-mem-growth -pthread -fwasm-exceptions -sPTHREAD_POOL_SIZE=4 -sDEFAULT_PTHREAD_STACK_SIZE=2MB
    -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB)
# A program with a page: the page's side of the window, and the calls it makes into the library.
set(WIRKPULT_WEB_SEITE_BINDEN -sENVIRONMENT=web,worker
    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/../wirkpult/web/seite.js"
    -sEXPORTED_RUNTIME_METHODS=ccall)

# zlib for the PNG writer, compiled here from Debian's source of the one the desktop links:
# emscripten's own port of it would be fetched from the internet.
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/zlib-quelle OUTPUT_VARIABLE WIRKPULT_ZLIB_QUELLE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(zlib_teile adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
list(TRANSFORM zlib_teile PREPEND ${WIRKPULT_ZLIB_QUELLE}/)
list(TRANSFORM zlib_teile APPEND .c)
enable_language(C)
add_library(wirkpult-zlib STATIC ${zlib_teile})
target_include_directories(wirkpult-zlib SYSTEM PUBLIC $<BUILD_INTERFACE:${WIRKPULT_ZLIB_QUELLE}>)
target_compile_options(wirkpult-zlib PRIVATE -pthread)
add_library(ZLIB::ZLIB ALIAS wirkpult-zlib)

# Makes the program `ziel` a page in the folder `ordner`: index.html, the program's script
# (NAME.js), its WebAssembly (NAME.wasm) and the script of its workers (NAME.worker.js).
function(wirkpult_webseite ziel ordner)
  set_target_properties(${ziel} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ordner})
  set_property(TARGET ${ziel} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../wirkpult/web/seite.js)
  set(SKRIPT ${ziel}.js)
  # (The function's own folder: a project that adds this tree calls it from its own.)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../wirkpult/web/seite.html ${ordner}/index.html @ONLY)
endfunction()
