# The page in the window's package, under share/trunkwise/, with a desktop
# entry of its own, "Trunkwise Planner", that opens it in the default
# browser. The page needs emscripten: it is built in a build folder of its
# own inside this one, or taken from the web build that TRUNKWISE_WASM_BUILD
# names (tools/build-web.sh made it; tools/test.sh passes it), so the suite
# does not build it twice.
option(TRUNKWISE_WEB_PAGE "Build the web page with emscripten and install it with the window" ON)
if(NOT TRUNKWISE_WEB_PAGE)
    return()
endif()

if(TRUNKWISE_WASM_BUILD)
    set(page_dir ${TRUNKWISE_WASM_BUILD}/web)
else()
    find_program(EMCMAKE emcmake)
    if(NOT EMCMAKE)
        message(FATAL_ERROR "The web page needs emscripten (tools/install-deps.sh installs it); "
                            "configure with -DTRUNKWISE_WEB_PAGE=OFF to leave the page out")
    endif()
    include(ExternalProject)
    # emcc's optimiser needs acorn, which Debian installs where node does not look.
    set(emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
    ExternalProject_Add(trunkwise_web_page
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${PROJECT_BINARY_DIR}/web-page
        CONFIGURE_COMMAND ${emscripten_env} ${EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
            -DCMAKE_BUILD_TYPE=Release -DTRUNKWISE_CORE_ONLY=ON
            -DTRUNKWISE_BUILD_TESTS=OFF -DTRUNKWISE_BUILD_BENCHMARKS=OFF
            -DTRUNKWISE_ISSUE_TRACKER=${TRUNKWISE_ISSUE_TRACKER}
            -DTRUNKWISE_SUPPORT_EMAIL=${TRUNKWISE_SUPPORT_EMAIL}
        BUILD_COMMAND ${emscripten_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
            --target trunkwise_core trunkwise_page_files
        INSTALL_COMMAND ""
        # The inner build knows its own sources and rebuilds only what changed.
        BUILD_ALWAYS ON
    )
    set(page_dir ${PROJECT_BINARY_DIR}/web-page/web)
endif()

install(FILES ${page_dir}/index.html ${page_dir}/page.js ${page_dir}/message_box.js
              ${page_dir}/chart.js ${page_dir}/busy_hour.js ${page_dir}/page.css
              ${page_dir}/heat_map.js ${page_dir}/heat_map.css
              ${page_dir}/trunkwise-core.js ${page_dir}/favicon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/trunkwise COMPONENT window)

# The menu entry runs a small launcher, which finds the page relative to
# itself, so that neither names the prefix.
file(RELATIVE_PATH PAGE_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/trunkwise)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/trunkwise-planner.in
               ${CMAKE_CURRENT_BINARY_DIR}/trunkwise-planner @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/trunkwise-planner
    DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${TRUNKWISE_APP_ID}.planner.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
trunkwise_install_gzipped(${CMAKE_CURRENT_SOURCE_DIR}/trunkwise-planner.1
    ${CMAKE_INSTALL_MANDIR}/man1 window)
