# The browser site: one WebAssembly module holding every program, the page, DEMO.NRV, the
# icons, the web app manifest and the service worker, as plain static files in site/. The
# module and the files it loads are first built into module/; web/finish_site.mjs then gives
# them names that carry a hash of their content, so that a cached page never meets a newer
# module, and writes the page, the manifest and the service worker that name them.
set(site ${CMAKE_BINARY_DIR}/site)
set(module ${CMAKE_BINARY_DIR}/module)

add_executable(norvane programs/web_main.cpp programs/program_table.cpp)
target_link_libraries(norvane PRIVATE norvane_training norvane_program norvane_web)
# --help in the page says what the terminal says.
set(programs_left ${norvane_programs})
while(programs_left)
  list(POP_FRONT programs_left program title summary)
  string(TOUPPER ${program} upper)
  target_compile_definitions(norvane PRIVATE NORVANE_${upper}_SUMMARY="${summary}")
endwhile()
target_link_options(norvane PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # Closing a file written waits for the browser's storage (web_file_calls.js).
  -sASYNCIFY_IMPORTS=wasi_snapshot_preview1.fd_close
  # The JSON library never reaches anything that waits (it reads and writes strings in memory),
  # so Asyncify leaves its functions as they are: a smaller module.
  "-sASYNCIFY_REMOVE=[\"*nlohmann::*\"]"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sINVOKE_RUN=0
  # Smaller: a small allocator (the programs allocate little and seldom), no setjmp.
  -sMALLOC=emmalloc -sSUPPORT_LONGJMP=0
  -sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString
  -lidbfs.js
  # Each option kept whole: CMake would otherwise merge the repeated --pre-js.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_input.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_transfer.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_glue.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/web_file_calls.js")
set_target_properties(norvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${module}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/web_glue.js;${CMAKE_SOURCE_DIR}/platform/web/web_transfer.js;${CMAKE_SOURCE_DIR}/platform/web/web_input.js;${CMAKE_SOURCE_DIR}/platform/web/web_file_calls.js")

# The icon the package draws, for the manifest and the home screen.
add_subdirectory(tools/nrvicon)

# Debian's emscripten runs its JavaScript optimiser on node with Debian's node modules.
set_target_properties(norvane nrvscript nrvicon PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The script assembler and the icon's drawing run under node at build time, reading and
# writing the real files.
target_link_options(nrvscript PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)
target_link_options(nrvicon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)
add_custom_command(
  OUTPUT ${module}/DEMO.NRV
  COMMAND node --no-experimental-fetch $<TARGET_FILE:nrvscript> build
    ${CMAKE_SOURCE_DIR}/demo/lesson.nrs -o ${module}/DEMO.NRV
  DEPENDS nrvscript ${CMAKE_SOURCE_DIR}/demo/lesson.nrs
  COMMENT "Assembling DEMO.NRV for the site")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_files ${module}/icon.svg)
add_custom_command(OUTPUT ${module}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${module}
  COMMAND node --no-experimental-fetch $<TARGET_FILE:nrvicon> ${module}/icon.svg
  DEPENDS nrvicon VERBATIM)
# The sizes a home screen and an installed app ask for.
foreach(size 192 512)
  add_custom_command(OUTPUT ${module}/icon-${size}.png
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${module}/icon-${size}.png
      ${module}/icon.svg
    DEPENDS ${module}/icon.svg VERBATIM)
  list(APPEND icon_files ${module}/icon-${size}.png)
endforeach()

set(page_sources index.html page.js page.css manifest.webmanifest sw.js finish_site.mjs)
list(TRANSFORM page_sources PREPEND ${CMAKE_SOURCE_DIR}/web/)
add_custom_command(
  OUTPUT ${site}/index.html
  COMMAND node ${CMAKE_SOURCE_DIR}/web/finish_site.mjs ${CMAKE_SOURCE_DIR}/web ${module} ${site}
  DEPENDS ${page_sources} ${module}/DEMO.NRV ${icon_files} norvane
  COMMENT "Naming the site's files by their content")
add_custom_target(site ALL DEPENDS ${site}/index.html)
