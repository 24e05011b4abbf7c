# Installs a file gzip-compressed at the highest level and without a name or
# time stamp, as Debian wants manual pages and changelogs, so that two builds
# of the same file give the same bytes.
function(trunkwise_install_gzipped source destination component)
    get_filename_component(name "${source}" NAME)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${component}")
    set(output "${dir}/${name}.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${dir}/${name}"
        COMMAND gzip -9nf "${dir}/${name}"
        DEPENDS "${source}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "gzip_${component}_${name}" target)
    add_custom_target(${target} ALL DEPENDS "${output}")
    install(FILES "${output}" DESTINATION "${destination}" COMPONENT ${component})
endfunction()
