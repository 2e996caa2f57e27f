# Warnings and sanitizers shared by every target of the project.
add_library(odette_options INTERFACE)
target_compile_options(odette_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
# The checked build keeps product and tests free of warnings; a player's build
# does not stop on a warning a newer compiler may add.
if(ODETTE_WERROR)
  target_compile_options(odette_options INTERFACE -Werror)
endif()

if(ODETTE_SANITIZE)
  # gcc leaves float-to-int overflow out of "undefined"; the interpreter and
  # the loaders convert untrusted numbers, so check it too.
  set(_san -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_compile_options(${_san})
  add_link_options(-fsanitize=address,undefined)
endif()

if(ODETTE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ODETTE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every *.cpp directly inside DIR to TARGET.
function(odette_glob_sources target)
  foreach(dir ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    target_sources(${target} PRIVATE ${_src})
  endforeach()
endfunction()

# Gives TARGET the include folder NAME: a folder of the build tree that holds
# only a link named NAME to DIR, so that TARGET (and its users, with PUBLIC)
# include DIR's headers as "NAME/..." and see no folder beside it.
function(odette_include_root target scope name dir)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
