# Each library shows its users its own folder and nothing else of the source
# tree: an include folder of its own in the build tree holds one link, named
# like the folder, to that folder. Headers keep their spelling
# ("calc/numbers/number_text.h"), and a file sees the folders of exactly the targets
# it links, so an include from a folder it may not use does not compile.
#
#   trunkwise_expose_folder(TARGET [FOLDER])
#
# exposes FOLDER of the source tree, by default the folder of the
# CMakeLists.txt that calls it, PUBLIC for a library that compiles sources,
# INTERFACE for an interface library.
function(trunkwise_expose_folder target)
    if(ARGC GREATER 1)
        set(folder ${ARGV1})
    else()
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
