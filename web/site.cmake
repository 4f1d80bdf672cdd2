# The browser site: one WebAssembly module holding every program, the page, and DEMO.NRV, as
# plain static files in site/.
set(site ${CMAKE_BINARY_DIR}/site)

add_executable(norvane programs/web_main.cpp programs/program_table.cpp)
target_link_libraries(norvane PRIVATE norvane_training norvane_program norvane_web)
target_link_options(norvane PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sINVOKE_RUN=0
  -sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString
  -lidbfs.js
  # Each option kept whole: CMake would otherwise merge the repeated --pre-js.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_input.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/web_glue.js")
set_target_properties(norvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/web_glue.js;${CMAKE_SOURCE_DIR}/platform/web/web_input.js")

# Debian's emscripten runs its JavaScript optimiser on node with Debian's node modules.
set_target_properties(norvane nrvscript PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The script assembler runs under node at build time, reading and writing the real files.
target_link_options(nrvscript PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)
add_custom_command(
  OUTPUT ${site}/DEMO.NRV
  COMMAND node --no-experimental-fetch $<TARGET_FILE:nrvscript> build
    ${CMAKE_SOURCE_DIR}/demo/lesson.nrs -o ${site}/DEMO.NRV
  DEPENDS nrvscript ${CMAKE_SOURCE_DIR}/demo/lesson.nrs
  COMMENT "Assembling DEMO.NRV for the site")

set(page_files index.html page.js page.css)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(
    OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${site}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${site}/${file})
endforeach()
add_custom_target(site ALL DEPENDS ${site}/DEMO.NRV ${page_outputs} norvane)
