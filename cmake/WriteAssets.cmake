# The build step of kavex_embed: writes FILES into SOURCE as the table NAME, through BROTLI if that is set.

foreach(file IN LISTS FILES)
    cmake_path(GET file FILENAME file_name)
    file(SHA256 ${file} sha256)
    if(BROTLI)
        execute_process(COMMAND ${BROTLI} --force --output=${SOURCE}.br ${file} COMMAND_ERROR_IS_FATAL ANY)
        set(file ${SOURCE}.br)
    endif()
    file(READ ${file} content HEX)
    string(REGEX REPLACE ".." "\\\\x\\0" content "${content}")
    string(APPEND rows "    {\"/${file_name}\", \"${content}\"sv, \"${sha256}\"},\n")
endforeach()

file(WRITE ${SOURCE} "#include \"embedded.hpp\"

using namespace std::string_view_literals;

constexpr kavex::desktop::Asset table[] = {
${rows}};

const std::span<const kavex::desktop::Asset> kavex::embedded::${NAME} = table;
")
