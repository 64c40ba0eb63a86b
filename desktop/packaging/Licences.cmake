# Writes "licences.txt" from the copyright files of the Debian packages that we link.

set(linked_packages
    libabsl-dev libbrotli-dev libcairo2-dev libcubeb-dev libdbusmenu-glib-dev libfmt-dev
    libgdk-pixbuf-2.0-dev libglib2.0-dev libgtk-3-dev libicu-dev libopus-dev libpng-dev libpulse-dev
    libqrcodegencpp-dev libsecret-1-dev libsoup-3.0-dev libspdlog-dev libssl-dev libtgowt-dev
    libturbojpeg0-dev libwebkit2gtk-4.1-dev libwebp-dev libx11-dev libzxing-dev nlohmann-json3-dev zlib1g-dev)

function(kavex_write_licences path)
    string(REPEAT "=" 78 rule)
    set(text "Kavex ${PROJECT_VERSION} is built with the libraries below, and with Boost, which is under the\n")
    string(APPEND text "Boost Software License 1.0.\n")
    foreach(package ${linked_packages})
        string(REGEX REPLACE "-dev$" "" library ${package})
        set(copyright /usr/share/doc/${package}/copyright)
        if(EXISTS ${copyright})
            file(READ ${copyright} terms)
        else()
            message(WARNING "licences.txt lacks the terms of ${library}: there is no ${copyright}")
            set(terms "See the library's own distribution.\n")
        endif()
        string(APPEND text "\n${rule}\n${library}\n${rule}\n\n${terms}")
    endforeach()
    file(WRITE ${path} "${text}")
endfunction()
