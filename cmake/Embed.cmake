# Putting files into the program.

find_program(KAVEX_BROTLI brotli REQUIRED)
find_program(KAVEX_RSVG rsvg-convert REQUIRED)

# Renders a drawing as a square PNG.
function(kavex_draw png svg size)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${KAVEX_RSVG} --width ${size} --height ${size} --output ${png} ${svg}
        DEPENDS ${svg}
        VERBATIM)
endfunction()

# Gives `target` a source that defines kavex::embedded::<name>, one Asset for each of the FILES.
function(kavex_embed target name)
    cmake_parse_arguments(ARG "BROTLI" "" "FILES" ${ARGN})
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteAssets.cmake)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    add_custom_command(
        OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -DNAME=${name} "-DFILES=${ARG_FILES}" -DSOURCE=${source}
                -DBROTLI=$<$<BOOL:${ARG_BROTLI}>:${KAVEX_BROTLI}> -P ${script}
        DEPENDS ${script} ${ARG_FILES}
        COMMENT "Embedding ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
endfunction()
