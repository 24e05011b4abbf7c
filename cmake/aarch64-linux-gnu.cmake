# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the
# programs and tests run under qemu-user. Use with TRUNKWISE_CORE_ONLY: the
# target has neither Qt nor CLI11 here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)

# Boost's headers are the same for every processor, but the host's include
# folder must not reach the cross compiler: it finds them through a folder
# that holds them alone.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers}/usr/include)
if(EXISTS /usr/include/boost AND NOT EXISTS ${host_headers}/usr/include/boost)
    file(CREATE_LINK /usr/include/boost ${host_headers}/usr/include/boost SYMBOLIC)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${host_headers})
